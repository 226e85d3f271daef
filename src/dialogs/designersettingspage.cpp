/*
 * Fills a language box with the locales Qt knows and moves two settings between the controls and
 * DesignerSettings. The constructor builds the list first and then calls reload(), which can only
 * select a locale already listed. The folder field shows native separators, while the settings
 * side works with "/", so both directions convert.
 */
#include "designersettingspage.h"

#include "designersettings.h"
#include "prompt.h"
#include "ui_designersettingspage.h"

#include <QDir>
#include <QLocale>

DesignerSettingsPage::DesignerSettingsPage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DesignerSettingsPage)
{
    ui->setupUi(this);
    ui->cbDesignerLanguage->clear();
    // Each entry carries locale.name(), such as "de_DE", as its data, and save() and reload() work
    // with that, not with the shown text.
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    for (const QLocale& locale : locales) {
        ui->cbDesignerLanguage->addItem(
            QStringLiteral("%1(%2)").arg(locale.nativeLanguageName(), locale.nativeCountryName()),
            locale.name());
    }
    reload();
}

DesignerSettingsPage::~DesignerSettingsPage()
{
    delete ui;
}

void DesignerSettingsPage::save()
{
    DesignerSettings settings;
    settings.setLocale(ui->cbDesignerLanguage->currentData().toString());
    // Converted before the comparison; on Windows an untouched "C:\skins" would otherwise differ
    // from a stored "C:/skins".
    const QString themes = QDir::fromNativeSeparators(ui->leThemesPath->text());
    if (themes != settings.themesCatalog())
        settings.setThemesCatalog(themes);
    // Comes after setLocale(), since the call is given no language of its own.
    settings.installTranslators();
}

void DesignerSettingsPage::apply()
{ }

void DesignerSettingsPage::reload()
{
    DesignerSettings settings;
    // Locales that differ only in script share one name, and findData() then takes the first. A
    // stored locale that is not listed leaves the current entry as it is.
    const int index = ui->cbDesignerLanguage->findData(settings.locale());
    if (index >= 0)
        ui->cbDesignerLanguage->setCurrentIndex(index);
    ui->leThemesPath->setText(QDir::toNativeSeparators(settings.themesCatalog()));
}

void DesignerSettingsPage::on_pbChangeThemesPath_clicked()
{
    const QString folder = Prompt::existingDirectory(this, tr("Themes path"),
                                                     QDir::fromNativeSeparators(ui->leThemesPath->text()));
    // An empty answer keeps the old folder. A new one goes only into the field, and save() stores
    // it.
    if (!folder.isEmpty())
        ui->leThemesPath->setText(QDir::toNativeSeparators(folder));
}
