/*
 * Builds a date picker from a QCalendarWidget without its navigation bar and two rows of its own,
 * and keeps labels, font and icons in step with it. The inner calendar's selected date is the only
 * date state: a navigation button derives a new date from it, showDate selects that date, and the
 * labels are read back from the selection. Size changes reach the fitting both from the widget's
 * own resize and from the filter on the inner calendar.
 */
#include "calendar.h"

#include "kioskwidgetutils.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

PELMARK_BEGIN_NAMESPACE

namespace {

// The order carries the layout: each pair is one row, back button first. The names also bind the
// clicked slots and find the buttons again in fitToCalendar, so a rename must reach the
// on_..._clicked slots too.
const char* const kNavigationButtons[] = {"pbYearSub", "pbYearAdd", "pbMonthSub", "pbMonthAdd"};

}  // namespace

Calendar::Calendar(QWidget* parent)
    : QWidget(parent)
{
    initKioskWidgetResources();
    initKioskForm(this, "Calendar", 650, 550);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("groupBox"));
    box->setTitle(QString());
    box->setStyleSheet(QStringLiteral("QGroupBox{\n\tborder : 1px\n}"));
    layout->addWidget(box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    boxLayout->setSpacing(0);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* navigation = new QWidget(box);
    navigation->setObjectName(QStringLiteral("wgNavigation"));
    navigation->setStyleSheet(
        QStringLiteral("#wgNavigation{ background-color: rgb(0, 136, 204); }\n"
                       "QLabel{ color: rgb(255, 255, 255); }\n"
                       "QPushButton{ background-color: rgb(0, 136, 204); border : 0 px; }\n"
                       "QPushButton:pressed{ background-color: rgb(255, 255, 255); }"));
    boxLayout->addWidget(navigation);
    auto* grid = new QGridLayout(navigation);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    const QIcon left(QStringLiteral(":/swf/resources/navigate-left-icon.png"));
    const QIcon right(QStringLiteral(":/swf/resources/navigate-right-icon.png"));
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(navigation);
        button->setObjectName(QString::fromLatin1(kNavigationButtons[i]));
        button->setIcon(i % 2 == 0 ? left : right);
        button->setIconSize(QSize(64, 64));
        // Index 3, pbMonthAdd, lands in row 1, column 2 with the right arrow; column 1 stays free
        // for the labels.
        grid->addWidget(button, i / 2, i % 2 == 0 ? 0 : 2);
    }
    m_year = new QLabel(navigation);
    m_year->setObjectName(QStringLiteral("lbYear"));
    m_year->setAlignment(Qt::AlignCenter);
    m_year->setText(QCoreApplication::translate("Calendar", "TextLabel"));
    grid->addWidget(m_year, 0, 1);
    m_month = new QLabel(navigation);
    m_month->setObjectName(QStringLiteral("lbMonth"));
    m_month->setAlignment(Qt::AlignCenter);
    m_month->setText(QCoreApplication::translate("Calendar", "TextLabel"));
    grid->addWidget(m_month, 1, 1);
    m_calendar = new QCalendarWidget(box);
    m_calendar->setObjectName(QStringLiteral("calendarWidget"));
    m_calendar->setNavigationBarVisible(false);
    boxLayout->addWidget(m_calendar);
    // Connects the on_<object name>_<signal> slots to the children that exist now, so it must
    // follow the creation and naming of the buttons and the calendar.
    QMetaObject::connectSlotsByName(this);

    m_calendar->installEventFilter(this);
    m_calendar->setGridVisible(true);
    updateLabels();
    fitFont();
}

Calendar::~Calendar() = default;

QPushButton* Calendar::navigationButton(const QString& name) const
{
    // The search is recursive, as the buttons sit below the group box and the navigation bar; an
    // unknown name gives null.
    return findChild<QPushButton*>(name);
}

void Calendar::updateLabels()
{
    const QDate date = m_calendar->selectedDate();
    // The month label carries the day as well, such as "5 Mar" in an English locale.
    m_month->setText(QLocale::system().toString(date, QStringLiteral("d MMM")));
    m_year->setText(QLocale::system().toString(date, QStringLiteral("yyyy")));
}

void Calendar::fitFont()
{
    if (!m_autoFontSize)
        return;
    const double w = m_calendar->width();
    const double h = m_calendar->height();
    // An inner calendar of 650 x 325 gives min(1.35, 0.5) = 0.5 and so a 25 pixel font; the cast
    // below drops fractions.
    const double factor = std::min(std::max(w, h) / 480.0, std::min(w, h) / 650.0);
    const int size = int(factor * 50);
    const QString sheet = QStringLiteral("font: %1px \"Sans Serif\";").arg(size);
    // The same sheet again would only polish the widget anew.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void Calendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToCalendar();
}

bool Calendar::eventFilter(QObject* watched, QEvent* event)
{
    // The inner calendar gets its size from the layouts after the widget's own resize.
    if (watched == m_calendar && event->type() == QEvent::Resize)
        fitToCalendar();
    // False lets the calendar still handle its own resize.
    return false;
}

void Calendar::fitToCalendar()
{
    fitFont();
    // A seventh of the calendar's height, 50 pixels for 350; unlike the font, the icons follow the
    // size even with autoFontSize off.
    const int side = m_calendar->height() / 7;
    for (const char* name : kNavigationButtons) {
        if (QPushButton* button = navigationButton(QString::fromLatin1(name)))
            button->setIconSize(QSize(side, side));
    }
}

void Calendar::showDate(const QDate& date)
{
    m_calendar->setSelectedDate(date);
    m_calendar->setCurrentPage(date.year(), date.month());
    // Selecting a different date has already updated the labels through selectionChanged; this
    // call covers a selection that did not change.
    updateLabels();
}

void Calendar::on_calendarWidget_selectionChanged()
{
    updateLabels();
}

void Calendar::on_pbYearSub_clicked()
{
    showDate(m_calendar->selectedDate().addYears(-1));
}

void Calendar::on_pbYearAdd_clicked()
{
    showDate(m_calendar->selectedDate().addYears(1));
}

void Calendar::on_pbMonthSub_clicked()
{
    // QDate keeps the day inside the target month: 31 March goes back to 28 or 29 February, and
    // forward again to that day in March, not to the 31st.
    showDate(m_calendar->selectedDate().addMonths(-1));
}

void Calendar::on_pbMonthAdd_clicked()
{
    showDate(m_calendar->selectedDate().addMonths(1));
}

PELMARK_END_NAMESPACE
