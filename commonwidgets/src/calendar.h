#pragma once

// A month calendar with its own navigation bar (year and month, each with a back and a
// forward button) that can fit its font and icons to its size.

#include "pelmarknamespace.h"

#include <QWidget>

class QCalendarWidget;
class QLabel;
class QPushButton;

PELMARK_BEGIN_NAMESPACE

class Calendar : public QWidget
{
    Q_OBJECT
public:
    explicit Calendar(QWidget* parent = nullptr);
    ~Calendar() override;

    // Switches the font fitting on for the next resize.
    bool autoFontSize() const { return m_autoFontSize; }
    void setAutoFontSize(bool on) { m_autoFontSize = on; }

    QCalendarWidget* calendarWidget() const { return m_calendar; }
    QLabel* monthLabel() const { return m_month; }
    QLabel* yearLabel() const { return m_year; }
    QPushButton* navigationButton(const QString& name) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_calendarWidget_selectionChanged();
    void on_pbYearSub_clicked();
    void on_pbYearAdd_clicked();
    void on_pbMonthSub_clicked();
    void on_pbMonthAdd_clicked();

private:
    void updateLabels();
    void fitFont();
    // The font and the navigation icons follow the inner calendar's size.
    void fitToCalendar();
    void showDate(const QDate& date);

    QCalendarWidget* m_calendar = nullptr;
    QLabel* m_month = nullptr;
    QLabel* m_year = nullptr;
    bool m_autoFontSize = false;
};

PELMARK_END_NAMESPACE
