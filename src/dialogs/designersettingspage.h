#pragma once

#include <QWidget>

namespace Ui {
class DesignerSettingsPage;
}

// The "Common" page: the language of the user interface and the skins folder. Values
// live in the controls between a reload and a save.
class DesignerSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerSettingsPage(QWidget* parent = nullptr);
    ~DesignerSettingsPage() override;

public slots:
    // Stores the chosen language and installs its translators at once; stores the skins
    // folder when another one was chosen.
    void save();
    // Nothing of this page is applied without being stored.
    void apply();
    // Shows the stored values.
    void reload();

private slots:
    void on_pbChangeThemesPath_clicked();

private:
    Ui::DesignerSettingsPage* ui;
};
