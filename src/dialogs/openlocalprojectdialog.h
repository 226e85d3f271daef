#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <QString>

class QStandardItemModel;

namespace Ui {
class OpenLocalProjectDialog;
}

// Works with the local copies of form projects (skins flag 0) or of skins (1) in the
// store: pick one to open, import one from disk, rename or delete one, or close asking
// to load from the terminal server instead.
class OpenLocalProjectDialog : public QDialog
{
    Q_OBJECT
public:
    // Data of a row's id cell: the id in decimal with its sign, and the copy's folder name.
    static constexpr int kIdRole = Qt::UserRole + 1;
    static constexpr int kFolderRole = Qt::UserRole + 2;

    explicit OpenLocalProjectDialog(int skins, QWidget* parent = nullptr);
    ~OpenLocalProjectDialog() override;

    // True when the dialog was closed with "Load from server".
    bool isLoadFromServer() const;
    // The project or skin file of the selected copy; empty when there is none or several.
    QString selectedFilePath() const;

private slots:
    void on_pbLoadFromServer_clicked();
    void on_tableView_clicked(const QModelIndex& index);
    void on_pbSelect_clicked();
    void on_tableView_doubleClicked(const QModelIndex& index);
    void on_pbDelete_clicked();
    void on_pbImport_clicked();
    void on_pbRename_clicked();

private:
    void reloadList();
    bool isSkins() const { return m_skins == 1; }
    QString filePattern() const;

    Ui::OpenLocalProjectDialog* ui;
    bool m_loadFromServer = false;
    int m_skins;
    QString m_storeFolder;
    QPointer<QStandardItemModel> m_model;
    int m_selectedRow = -1;
};
