#pragma once

// A modal picker of one provider (provider mode) or one provider group (group mode),
// over the providers view. exec() is Accepted only after a successful OK.

#include "provider.h"

#include <QDialog>
#include <QModelIndex>
#include <QTimer>

namespace Ui {
class ProviderSelectDialog;
}

class ProviderSelectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProviderSelectDialog(bool groupMode, QWidget* parent = nullptr);
    ~ProviderSelectDialog() override;

    // The chosen provider (id -1 until OK succeeded in provider mode).
    Provider selectedProvider() const { return m_selectedProvider; }
    // The chosen group id (-1 until OK succeeded in group mode).
    qint64 selectedGroupId() const { return m_selectedGroupId; }
    void reloadProviders();

private slots:
    void on_pbOk_clicked();
    void doSearch();
    void on_leSearchProvider_textChanged(QString text);
    void on_tvProviders_doubleClicked(QModelIndex index);

private:
    Ui::ProviderSelectDialog* ui;
    bool m_groupMode;
    Provider m_selectedProvider;
    qint64 m_selectedGroupId = -1;
    QTimer m_searchTimer;
};
