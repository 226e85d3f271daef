#include "lineedit.h"

#include "kioskwidgetutils.h"

#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

LineEdit::LineEdit(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , BaseLineEdit(session)
{
    initKioskForm(this, "LineEdit", 263, 361);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("leLineEdit"));
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lineEdit);
    m_selectFrame = new QFrame(this);
    m_selectFrame->setObjectName(QStringLiteral("selectFrame"));
    m_selectFrame->setMinimumSize(0, 3);
    m_selectFrame->setFrameShape(QFrame::StyledPanel);
    m_selectFrame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_selectFrame);

    m_lineEdit->setObjectName(name + QStringLiteral("LineEdit"));
    m_selectFrame->setObjectName(name + QStringLiteral("SelectFrame"));
    connect(m_lineEdit, &QLineEdit::textChanged, this, &LineEdit::lineEditTextChanged);
    m_selectFrame->hide();
}

LineEdit::~LineEdit() = default;

QWidget* LineEdit::selectFrame() const
{
    return m_selectFrame;
}

bool LineEdit::eventFilter(QObject* watched, QEvent* event)
{
    return isBlockedMouseEvent(watched, event);
}

void LineEdit::lineEditTextChanged(const QString& text)
{
    Q_UNUSED(text)
    scaleOnTextChange();
}

void LineEdit::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleOnResize();
}

PELMARK_END_NAMESPACE
