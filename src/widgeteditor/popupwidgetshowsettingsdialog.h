#pragma once

// The modal dialog of a popup's show conditions: whether the paybox holds pays, whether
// an input sum and an odd exist (each "Not used", zero or more than zero), and the screens
// on which the popup stays hidden. It edits a copy; the caller takes settings() when the
// dialog was accepted.

#include "popupwidget.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QStandardItemModel;

namespace Ui {
class PopupWidgetShowSettingsDialog;
}

class PopupWidgetShowSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PopupWidgetShowSettingsDialog(const PopupShowSettings& settings, QWidget* parent = nullptr);
    ~PopupWidgetShowSettingsDialog() override;

    // The settings as the dialog shows them now. A condition whose box shows no choice (a
    // value the dialog does not offer) keeps the value it was opened with; screen names
    // that the list does not show are kept after the checked ones.
    PopupShowSettings settings() const;

    // The role of a screen row that holds its view name.
    static constexpr int ViewNameRole = Qt::UserRole + 1;

private:
    static int condition(const QComboBox* box, int opened);

    Ui::PopupWidgetShowSettingsDialog* ui;
    QPointer<QStandardItemModel> m_model;
    PopupShowSettings m_opened;
};
