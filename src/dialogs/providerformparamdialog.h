#pragma once

#include "provider.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QStandardItemModel;

namespace Ui {
class ProviderFormParamDialog;
}

// Offers the input parameters of one provider of the local database, each followed by
// its child parameters, as one list of checkable rows, and gives the names and captions
// of the ticked rows after acceptance.
class ProviderFormParamDialog : public QDialog
{
    Q_OBJECT
public:
    // Roles of a row's item: the parameter's name ("parent->child" for a child) and caption.
    static constexpr int kNameRole = Qt::UserRole + 1;
    static constexpr int kCaptionRole = Qt::UserRole + 2;

    explicit ProviderFormParamDialog(qint64 providerId, QWidget* parent = nullptr);
    ~ProviderFormParamDialog() override;

    void setLabelText(const QString& text);
    void setSingleSelection(bool single);
    bool singleSelection() const;

    QStringList selectedParameters() const;
    QStringList selectedParameterLabels() const;

private slots:
    void on_pbOk_clicked();

private:
    void appendRow(const QString& name, const QString& caption);

    Ui::ProviderFormParamDialog* ui;
    qint64 m_providerId;
    Provider m_provider;
    QPointer<QStandardItemModel> m_model;
    QStringList m_selectedNames;
    QStringList m_selectedCaptions;
    bool m_singleSelection = false;
};
