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
    QVBoxLayout* layout = fieldLayout(this);
    m_lineEdit = fieldLineEdit(this, name);
    m_lineEdit->setInputMask(QCoreApplication::translate("DateTimeEdit", "09.09.9999 09:09"));
    layout->addWidget(m_lineEdit);
    m_selectFrame = addSelectFrame(this, layout, name);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &DateTimeEdit::lineEditTextChanged);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->installEventFilter(this);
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
