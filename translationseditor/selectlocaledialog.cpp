/*
 * Fills a combo box with a readable title for each locale and keeps the locale's name as the
 * entry's user data. selectedLocale answers from the current entry even after a cancel, so callers
 * check the result of exec first.
 */
#include "selectlocaledialog.h"

#include "ui_selectlocaledialog.h"

#include <QLocale>

SelectLocaleDialog::SelectLocaleDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SelectLocaleDialog)
{
    ui->setupUi(this);
    ui->cbLocale->clear();
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    for (const QLocale& locale : locales)
        ui->cbLocale->addItem(localeTitle(locale), locale.name());
    // QLocale() is the system locale unless QLocale::setDefault replaced it; findData gives -1
    // when no entry matches.
    const int current
        = ui->cbLocale->findData(QLocale().name(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0)
        ui->cbLocale->setCurrentIndex(current);
}

SelectLocaleDialog::~SelectLocaleDialog()
{
    delete ui;
}

QString SelectLocaleDialog::selectedLocale() const
{
    return ui->cbLocale->currentData(Qt::UserRole).toString();
}

QString SelectLocaleDialog::localeTitle(const QLocale& locale)
{
    return QStringLiteral("%1(%2)").arg(locale.nativeLanguageName(), locale.nativeCountryName());
}
