#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class SelectLocaleDialog;
}

// Offers every locale Qt knows, by native language and country, and gives the chosen
// locale's name; the system locale is chosen at the start when Qt knows it.
class SelectLocaleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SelectLocaleDialog(QWidget* parent = nullptr);
    ~SelectLocaleDialog() override;

    QString selectedLocale() const;

    // "%1(%2)": the locale's native language name and native country name.
    static QString localeTitle(const QLocale& locale);

private:
    Ui::SelectLocaleDialog* ui;
};
