#pragma once

#include "boxfiledescriptor.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>

class QStandardItemModel;

namespace Ui {
class SelectBoxDescriptorItem;
}

// Lets the user pick one of the dealer's items on the terminal server (projects or
// skins) or, unless choose-only is on, name a new one to upload.
class SelectBoxDescriptorItem : public QDialog
{
    Q_OBJECT
public:
    // Roles of both cells of a row: the item's id (64-bit) and its url.
    static constexpr int kIdRole = Qt::UserRole + 1;
    static constexpr int kUrlRole = Qt::UserRole + 2;

    SelectBoxDescriptorItem(const QString& caption, const QList<BoxFileDescriptor>& items, bool chooseOnly,
                            QWidget* parent = nullptr);
    ~SelectBoxDescriptorItem() override;

    // The choice: a new descriptor with the typed title, or the selected item's id and url
    // with the typed title, or an empty descriptor.
    BoxFileDescriptor selectedDescriptor() const;

private slots:
    void on_pbOk_clicked();
    void on_tableView_clicked(const QModelIndex& index);

private:
    // The first selected index of the title column, or an invalid one.
    QModelIndex selectedTitleIndex() const;

    Ui::SelectBoxDescriptorItem* ui;
    QStandardItemModel* m_model;
    bool m_chooseOnly;
};
