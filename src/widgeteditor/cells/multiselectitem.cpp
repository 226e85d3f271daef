/*
 * Shows the chosen values as one line and swaps that line for a MultiselectEditor while the user
 * edits. A click hides the line and its button, opens the editor over the cell and emits
 * editStart; the editor's ok or cancel brings them back and emits editFinish. m_values changes
 * only in editorOk, so a reopened list starts from the last accepted state.
 */
#include "multiselectitem.h"

#include "multiselecteditor.h"
#include "ui_multiselectitem.h"

#include <QStringList>

MultiselectItem::MultiselectItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& values,
                                 int row, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::MultiselectItem)
    , m_row(row)
    , m_property(property)
    , m_values(values)
{
    WidgetProperty::registerMetaTypes();
    ui->setupUi(this);
    refreshText();
}

MultiselectItem::~MultiselectItem()
{
    delete m_editor;
    delete ui;
}

void MultiselectItem::refreshText()
{
    QStringList titles;
    for (const WidgetPropertyValue& value : qAsConst(m_values)) {
        if (value.value().toBool())
            titles << value.title();
    }
    // With no value chosen the join is empty and the line reads [].
    ui->lePropertyValue->setText(QStringLiteral("[%1]").arg(titles.join(QLatin1Char(','))));
}

void MultiselectItem::showClosed()
{
    ui->tbPropertyEdit->show();
    ui->lePropertyValue->show();
}

void MultiselectItem::on_tbPropertyEdit_clicked()
{
    ui->tbPropertyEdit->hide();
    ui->lePropertyValue->hide();
    // The slots leave the old editor in place, so it goes here; the QPointer reads null if it is
    // already gone.
    delete m_editor;
    m_editor = new MultiselectEditor(m_property, m_values, this);
    connect(m_editor.data(), &MultiselectEditor::ok, this, &MultiselectItem::editorOk);
    connect(m_editor.data(), &MultiselectEditor::cancel, this, &MultiselectItem::editorCancel);
    m_editor->setGeometry(0, 0, width(), EditorHeight);
    m_editor->show();
    emit editStart(m_row, EditorHeight);
}

void MultiselectItem::editorOk(WidgetProperty property, QList<WidgetPropertyValue> values)
{
    showClosed();
    m_values = values;
    refreshText();
    emit editFinish(m_row, true, property, values);
}

void MultiselectItem::editorCancel()
{
    showClosed();
    emit editFinish(m_row, false, m_property, m_values);
}
