/*
 * Connects an inner QLineEdit to the text fitting of BaseTextScaleWidget. The overrides report the
 * edit's rectangle, font, text and alignment, and scaleText() reads them to choose a size. In
 * BaseLineEditWidget, text changes and resizes both lead to that call with the stored session. A
 * subclass creates and places its line edit first, then calls addSelectFrameAndWire().
 */
#include "baselineedit.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

BaseLineEdit::BaseLineEdit(SessionManager* session)
    : m_session(session)
{ }

BaseLineEdit::~BaseLineEdit() = default;

QRect BaseLineEdit::textRect() const
{
    const QLineEdit* edit = lineEdit();
    // The edit's full size in its own coordinates, with no frame or text margins taken off.
    // Without an edit the null rectangle stands in.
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
    // Alignment bits only, with no word-wrap flag, so a long text has to fit by its width.
    return edit ? int(edit->alignment()) : 0;
}

void BaseLineEdit::notifySizeChanged()
{ }

void BaseLineEdit::scaleOnTextChange()
{
    // Repeated calls are harmless: scaleText() returns early for a null session, or when
    // rectangle, text and sheet match the last fit.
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
        // Key, focus and other events fall through to the default and still reach the edit.
        return true;
    default:
        return false;
    }
}

QVBoxLayout* BaseLineEdit::fieldLayout(QWidget* field)
{
    auto* layout = new QVBoxLayout(field);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLineEdit* BaseLineEdit::fieldLineEdit(QWidget* field, const QString& name)
{
    // Not added to a layout here, unlike the select frame; the caller places it.
    auto* lineEdit = new QLineEdit(field);
    lineEdit->setObjectName(name + QStringLiteral("LineEdit"));
    lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return lineEdit;
}

QFrame* BaseLineEdit::addSelectFrame(QWidget* field, QVBoxLayout* layout, const QString& name)
{
    auto* frame = new QFrame(field);
    frame->setObjectName(name + QStringLiteral("SelectFrame"));
    frame->setMinimumSize(0, 3);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);
    // A hidden widget takes no room in the layout, so the frame claims its height only once
    // setSelected(true) shows it.
    frame->hide();
    return frame;
}

BaseLineEditWidget::BaseLineEditWidget(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , BaseLineEdit(session)
{ }

BaseLineEditWidget::~BaseLineEditWidget() = default;

QWidget* BaseLineEditWidget::selectFrame() const
{
    return m_selectFrame;
}

bool BaseLineEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    return isBlockedMouseEvent(watched, event);
}

void BaseLineEditWidget::lineEditTextChanged(const QString& text)
{
    Q_UNUSED(text)
    scaleOnTextChange();
}

void BaseLineEditWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleOnResize();
}

void BaseLineEditWidget::addSelectFrameAndWire(QVBoxLayout* layout, const QString& name)
{
    m_selectFrame = addSelectFrame(this, layout, name);
    // m_lineEdit must be set by now. Text set before this connection triggers no refit; later
    // changes reach a subclass's override, as the slot is virtual.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &BaseLineEditWidget::lineEditTextChanged);
}

PELMARK_END_NAMESPACE
