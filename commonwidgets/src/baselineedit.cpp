#include "baselineedit.h"

#include <QEvent>
#include <QLineEdit>

PELMARK_BEGIN_NAMESPACE

BaseLineEdit::BaseLineEdit(SessionManager* session)
    : m_session(session)
{ }

BaseLineEdit::~BaseLineEdit() = default;

QRect BaseLineEdit::textRect() const
{
    const QLineEdit* edit = lineEdit();
    return edit ? QRect(0, 0, edit->width(), edit->height()) : QRect();
}

QFont BaseLineEdit::textFont() const
{
    const QLineEdit* edit = lineEdit();
    return edit ? edit->font() : QFont();
}

QFontMetrics BaseLineEdit::textFontMetrics() const
{
    return QFontMetrics(textFont(), lineEdit());
}

QString BaseLineEdit::shownText() const
{
    const QLineEdit* edit = lineEdit();
    return edit ? edit->text() : QString();
}

int BaseLineEdit::textFlags() const
{
    const QLineEdit* edit = lineEdit();
    return edit ? int(edit->alignment()) : 0;
}

void BaseLineEdit::notifySizeChanged()
{ }

void BaseLineEdit::scaleOnTextChange()
{
    scaleText(m_session);
}

void BaseLineEdit::scaleOnResize()
{
    scaleText(m_session);
}

bool BaseLineEdit::isBlockedMouseEvent(QObject* watched, QEvent* event) const
{
    if (watched != lineEdit())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

PELMARK_END_NAMESPACE
