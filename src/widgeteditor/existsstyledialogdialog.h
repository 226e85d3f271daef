#pragma once

// Lists the skin's named styles that suit the class of one kiosk widget: per style the
// screen and description of the object it is named after and a live sample painted with
// it. The user picks a row with "Ok" or a double click; the dialog changes nothing and
// keeps the chosen style's name and class for its opener.

#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>

class SessionManager;

namespace Ui {
class ExistsStyleDialogDialog;
}

class ExistsStyleDialogDialog : public QDialog
{
    Q_OBJECT
public:
    // The data of every item of a row: the style's name and the class it is for.
    static constexpr int StyleNameRole = Qt::UserRole + 1;
    static constexpr int StyleClassRole = Qt::UserRole + 2;

    ExistsStyleDialogDialog(SessionManager* session, QWidget* widget, QWidget* parent = nullptr);
    ~ExistsStyleDialogDialog() override;

    // The chosen row's style name and class; empty until a row was taken.
    QString selectedStyleName() const { return m_styleName; }
    QString selectedStyleClass() const { return m_styleClass; }

private slots:
    void on_pbOk_clicked();
    void on_tableView_doubleClicked(const QModelIndex& index);

private:
    void fill();
    void take(const QModelIndex& index);

    Ui::ExistsStyleDialogDialog* ui;
    SessionManager* m_session;
    QPointer<QStandardItemModel> m_model;
    QWidget* m_widget;
    QString m_styleName;
    QString m_styleClass;
};
