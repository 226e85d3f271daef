#include "datetimeedit.h"

#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

DateTimeEdit::DateTimeEdit(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , BaseLineEdit(session)
{
    initKioskForm(this, "DateTimeEdit", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_lineEdit->setInputMask(QCoreApplication::translate("DateTimeEdit", "09.09.9999 09:09"));
    layout->addWidget(m_lineEdit);
    m_selectFrame = new QFrame(this);
    m_selectFrame->setObjectName(QStringLiteral("selectFrame"));
    m_selectFrame->setMinimumSize(0, 3);
    m_selectFrame->setFrameShape(QFrame::StyledPanel);
    m_selectFrame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_selectFrame);

    m_lineEdit->setObjectName(name + QStringLiteral("LineEdit"));
    m_selectFrame->setObjectName(name + QStringLiteral("SelectFrame"));
    connect(m_lineEdit, &QLineEdit::textChanged, this, &DateTimeEdit::lineEditTextChanged);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->installEventFilter(this);
    m_selectFrame->hide();
}

DateTimeEdit::~DateTimeEdit() = default;

QWidget* DateTimeEdit::selectFrame() const
{
    return m_selectFrame;
}

bool DateTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    return isBlockedMouseEvent(watched, event);
}

void DateTimeEdit::lineEditTextChanged(const QString& text)
{
    Q_UNUSED(text)
    scaleOnTextChange();
}

void DateTimeEdit::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleOnResize();
}

PELMARK_END_NAMESPACE
