#pragma once

// A date shown as three read-only fields (day, month, year) with an up and a down button
// above and below each. The buttons step the date within the valid dates and the years 1900
// to 2050; nothing wraps around.

#include "pelmarknamespace.h"

#include <QDateTime>
#include <QMap>
#include <QWidget>

class QLineEdit;
class QPushButton;

PELMARK_BEGIN_NAMESPACE

class DateChooseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DateChooseWidget(const QString& name, QWidget* parent = nullptr);
    ~DateChooseWidget() override;

    // Shows the date with two-digit day and month.
    void setDateTime(const QDateTime& dateTime);
    // The date of the fields at midnight; invalid for a date that does not exist.
    QDateTime dateTime() const;
    static bool isValidDate(int day, int month, int year);

    QLineEdit* dayField() const { return m_day; }
    QLineEdit* monthField() const { return m_month; }
    QLineEdit* yearField() const { return m_year; }
    QPushButton* button(const QString& formName) const;

private slots:
    void on_pbDateChooseAddDay_clicked();
    void on_pbDateChooseDownDay_clicked();
    void on_pbDateChooseAddMonth_clicked();
    void on_pbDateChooseDownMonth_clicked();
    void on_pbDateChooseAddYear_clicked();
    void on_pbDateChooseDownYear_clicked();

private:
    int day() const;
    int month() const;
    int year() const;
    // A month or year step to monthValue.yearValue: lowers the day until the date exists,
    // then writes the day field and the stepped field (month or year) as plain numbers; the
    // third field keeps its text.
    void showStep(QLineEdit* stepped, int monthValue, int yearValue);

    QLineEdit* m_day = nullptr;
    QLineEdit* m_month = nullptr;
    QLineEdit* m_year = nullptr;
    QMap<QString, QPushButton*> m_buttons;
};

PELMARK_END_NAMESPACE
