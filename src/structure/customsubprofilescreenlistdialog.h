#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QStandardItemModel;

class SessionManager;

namespace Ui {
class CustomSubprofileScreenListDialog;
}

// Asks, before a custom provider select screen (root, group or sub-profile) is made,
// whether it starts as a copy of one of the project's existing custom screens. The
// result is the full path of the form to copy, or empty for a screen built from the
// standard providers screen. The dialog changes nothing itself.
class CustomSubprofileScreenListDialog : public QDialog
{
    Q_OBJECT
public:
    // The role of a row's item that holds the full path of its form file.
    static constexpr int kPathRole = Qt::UserRole + 1;

    CustomSubprofileScreenListDialog(SessionManager* session, QWidget* parent = nullptr);
    ~CustomSubprofileScreenListDialog() override;

    // The path of the chosen row when "Copy screen from another" is ticked and exactly
    // one row is selected; otherwise empty.
    QString selectedScreenFile() const;

private slots:
    void on_cbCopy_clicked();
    void on_pbOk_clicked();

private:
    void reloadScreensList();
    void appendRow(const QString& text, const QString& path);

    Ui::CustomSubprofileScreenListDialog* ui;
    SessionManager* m_session;
    QPointer<QStandardItemModel> m_model;
};
