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
    QVBoxLayout* layout = fieldLayout(this);
    m_lineEdit = fieldLineEdit(this, name);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lineEdit);
    m_selectFrame = addSelectFrame(this, layout, name);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &LineEdit::lineEditTextChanged);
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
