#pragma once

#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QStandardItemModel>

namespace Ui {
class ActiveLocalesDialog;
}

class SessionManager;

// Edits the open project's list of active translation locales on a working copy: Add and
// Remove change the table only, Ok stores the table's order in the project.
class ActiveLocalesDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int LocaleRole = Qt::UserRole + 1;

    ActiveLocalesDialog(SessionManager* session, QWidget* parent = nullptr);
    ~ActiveLocalesDialog() override;

    QStandardItemModel* model() const { return m_model; }
    // The locale names of the table, in its order.
    QStringList tableLocales() const;

    // The row of a locale: "native language(native country)" and the locale name.
    static QList<QStandardItem*> localeRow(const QLocale& locale);

private slots:
    void on_pbAdd_clicked();
    void on_pbRemove_clicked();
    void on_pbOk_clicked();

private:
    void reloadLocales();

    Ui::ActiveLocalesDialog* ui;
    SessionManager* m_session;
    QPointer<QStandardItemModel> m_model;
};
