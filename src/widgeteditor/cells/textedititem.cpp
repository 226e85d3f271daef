/*
 * Edits the first property value as text and reports it through editFinish. Return and Enter
 * arrive as editingFinished; a focus loss is delivered to the field by eventFilter itself, and two
 * flags make it yield a report even when the field stays quiet.
 */
#include "textedititem.h"

#include "ui_textedititem.h"

#include <QFocusEvent>

TextEditItem::TextEditItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& values, int row,
                           QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TextEditItem)
    , m_property(property)
    , m_values(values)
    , m_row(row)
{
    WidgetProperty::registerMetaTypes();
    ui->setupUi(this);
    if (!m_values.isEmpty())
        ui->leTextEditItem->setText(m_values.first().value().toString());
    ui->leTextEditItem->installEventFilter(this);
}

TextEditItem::~TextEditItem()
{
    delete ui;
}

bool TextEditItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->leTextEditItem || event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    // A focus loss to the field's own context menu is no end of editing.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return false;
    // The field handles the event here, so that the cell knows whether it reported.
    m_inFocusOut = true;
    m_reportedInFocusOut = false;
    // The cast reaches QObject's public event(), and the virtual call still runs the field's own
    // handler. Called directly, it bypasses event filters, so this method does not re-enter
    // itself.
    static_cast<QObject*>(ui->leTextEditItem)->event(event);
    m_inFocusOut = false;
    if (!m_reportedInFocusOut)
        report();
    // The field has had the event already; true keeps Qt from delivering it again.
    return true;
}

void TextEditItem::on_leTextEditItem_editingFinished()
{
    if (m_inFocusOut)
        m_reportedInFocusOut = true;
    report();
}

void TextEditItem::report()
{
    if (!m_values.isEmpty())
        m_values.first().setValue(ui->leTextEditItem->text());
    emit editFinish(m_row, true, m_property, m_values);
}
