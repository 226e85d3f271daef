#pragma once

// Host widgets for the two editor forms that later panels build on: the property editor
// form and the existing styles form, with the slots the forms connect by name. List this
// header among a test's sources (and src/widgeteditor in its AUTOUIC_SEARCH_PATHS), so
// that its forms are generated and its slots compiled.

#include "ui_existsstyledialogdialog.h"
#include "ui_propertyeditor.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QWidget>

class PropertyEditorHost : public QWidget
{
public:
    PropertyEditorHost() { ui.setupUi(this); }
    Ui::PropertyEditor ui;
};

// Counts what reaches the two slots; its table shows a 3 x 3 model.
class ExistsStyleHost : public QDialog
{
    Q_OBJECT
public:
    ExistsStyleHost()
    {
        ui.setupUi(this);
        model.setColumnCount(3);
        for (int row = 0; row < 3; ++row) {
            QList<QStandardItem*> items;
            for (int column = 0; column < 3; ++column)
                items << new QStandardItem(QStringLiteral("%1.%2").arg(row).arg(column));
            model.appendRow(items);
        }
        ui.tableView->setModel(&model);
    }
    Ui::ExistsStyleDialogDialog ui;
    QStandardItemModel model;
    int okClicks = 0;
    QList<QModelIndex> doubleClicks;

private slots:
    void on_pbOk_clicked() { ++okClicks; }
    void on_tableView_doubleClicked(const QModelIndex& index) { doubleClicks << index; }
};
