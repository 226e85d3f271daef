#pragma once

// The modal dialog in which the operator edits one element of a form profile: its
// caption, its view style (elements that are not providers) and its image. The caller
// reads the changed element after an accepted run; a newly picked image is only named
// here ("fi<id or local uid>.png"): the editor that ran the dialog writes the file and
// its hash when it saves the profile (pickedImageFile() gives the picked file).

#include "providerformprofileitem.h"

#include <QDialog>
#include <QString>

namespace Ui {
class FormProfileItemEditDialog;
}

class FormProfileItemEditDialog : public QDialog
{
    Q_OBJECT
public:
    FormProfileItemEditDialog(ProviderFormProfileItem item, QWidget* parent = nullptr);
    ~FormProfileItemEditDialog() override;

    ProviderFormProfileItem item() const { return profileItem; }
    // The image file picked in this run and named in item(); empty when none.
    QString pickedImageFile() const { return m_acceptedImageFile; }

    // The image name an element gets for a picked image: "fi%1.png" with its row id, else
    // with its local uid when that holds letters, digits and '-' only; else empty.
    static QString itemImageName(const ProviderFormProfileItem& item);

private slots:
    void on_pbSave_clicked();
    void on_pbChangeIcon_clicked();

private:
    void showItemImage();

    Ui::FormProfileItemEditDialog* ui;
    ProviderFormProfileItem profileItem;
    bool viewStyleEditable = false;
    QString newImageFile;
    QString m_acceptedImageFile;
};
