/*
 * Shows a date in three text fields and steps it with six buttons. The fields themselves are the
 * only store of the date: day(), month() and year() parse their text at each use, and dateTime()
 * puts the numbers together again. Day steps are simply refused when the result is no real date,
 * while month and year steps go through showStep(), which adapts the day.
 */
#include "datechoosewidget.h"

#include "kioskwidgetutils.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

// These limits bind only the year buttons. setDateTime() does not check them, so a date in 2060 is
// shown as it is and its year can then only be stepped down.
const int kFirstYear = 1900;
const int kLastYear = 2050;

}  // namespace

DateChooseWidget::DateChooseWidget(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "DateChooseWidget", 424, 292);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    layout->addLayout(grid);
    const char* const upNames[] = {"pbDateChooseAddDay", "pbDateChooseAddMonth", "pbDateChooseAddYear"};
    const char* const fieldNames[] = {"leDateChooseDay", "leDateChooseMonth", "leDateChooseYear"};
    const char* const downNames[] = {"pbDateChooseDownDay", "pbDateChooseDownMonth", "pbDateChooseDownYear"};
    QLineEdit* fields[3] = {};
    for (int column = 0; column < 3; ++column) {
        // Both buttons of a column are made in one pass; the list holds the same pointers as the
        // arrays, so comparing pointers is enough to tell the up button (row 0) from the down
        // button (row 2).
        for (const char* buttonName : {upNames[column], downNames[column]}) {
            auto* button = new QPushButton(this);
            button->setObjectName(QString::fromLatin1(buttonName));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            button->setMinimumSize(0, 20);
            button->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(button, buttonName == upNames[column] ? 0 : 2, column);
            // The map key is a copy of the form name, so button() still finds the button by it
            // after the renaming below.
            m_buttons.insert(button->objectName(), button);
        }
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(fieldNames[column]));
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        field->setFocusPolicy(Qt::NoFocus);
        field->setAlignment(Qt::AlignCenter);
        field->setReadOnly(true);
        grid->addWidget(field, 1, column);
        fields[column] = field;
    }
    m_day = fields[0];
    m_month = fields[1];
    m_year = fields[2];
    // Connects the on_..._clicked() slots by the object names of the children. It has to come
    // after all buttons exist with their form names and before they are renamed, or the buttons
    // would do nothing.
    QMetaObject::connectSlotsByName(this);
    // From here on the names serve the style sheet: with the name "date" the three upper buttons
    // become "dateButtonUp" and the three lower ones "dateButtonDown".
    for (QPushButton* button : qAsConst(m_buttons))
        button->setObjectName(name
                              + (button->objectName().contains(QLatin1String("Add"))
                                     ? QStringLiteral("ButtonUp")
                                     : QStringLiteral("ButtonDown")));
    for (QLineEdit* field : fields)
        field->setObjectName(name + QStringLiteral("InputField"));
    setDateTime(QDateTime::currentDateTime());
}

DateChooseWidget::~DateChooseWidget() = default;

// Takes the form name, such as "pbDateChooseAddDay", and returns null for an unknown one.
QPushButton* DateChooseWidget::button(const QString& formName) const
{
    return m_buttons.value(formName);
}

void DateChooseWidget::setDateTime(const QDateTime& dateTime)
{
    m_day->setText(dateTime.toString(QStringLiteral("dd")));
    m_month->setText(dateTime.toString(QStringLiteral("MM")));
    m_year->setText(dateTime.toString(QStringLiteral("yyyy")));
}

QDateTime DateChooseWidget::dateTime() const
{
    // Going through numbers drops leading zeros, so "05" from setDateTime() and "5" from a step
    // both fit the pattern "d.M.yyyy". An empty field counts as 0 and makes the date invalid.
    const QString text = QStringLiteral("%1.%2.%3").arg(day()).arg(month()).arg(year());
    return QDateTime::fromString(text, QStringLiteral("d.M.yyyy"));
}

bool DateChooseWidget::isValidDate(int day, int month, int year)
{
    const QDateTime date = QDateTime::fromString(QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year),
                                                 QStringLiteral("d.M.yyyy"));
    return !date.isNull() && date.isValid();
}

int DateChooseWidget::day() const
{
    return m_day->text().toInt();
}

int DateChooseWidget::month() const
{
    return m_month->text().toInt();
}

int DateChooseWidget::year() const
{
    return m_year->text().toInt();
}

void DateChooseWidget::showStep(QLineEdit* stepped, int monthValue, int yearValue)
{
    int dayValue = day();
    // Stepping 31.3.2023 down a month tries 31, 30 and 29 February and stops at 28. The old day is
    // not remembered, so stepping up again gives 28.3. The lower bound of 1 ends the loop in any
    // case.
    while (dayValue > 1 && !isValidDate(dayValue, monthValue, yearValue))
        --dayValue;
    m_day->setText(QString::number(dayValue));
    stepped->setText(QString::number(stepped == m_month ? monthValue : yearValue));
}

void DateChooseWidget::on_pbDateChooseAddDay_clicked()
{
    // The validity test knows the month lengths and leap years: 28.2.2024 goes on to 29, while
    // 28.2.2023 stays.
    if (isValidDate(day() + 1, month(), year()))
        m_day->setText(QString::number(day() + 1));
}

void DateChooseWidget::on_pbDateChooseDownDay_clicked()
{
    if (isValidDate(day() - 1, month(), year()))
        m_day->setText(QString::number(day() - 1));
}

void DateChooseWidget::on_pbDateChooseAddMonth_clicked()
{
    // December stays December; the year is not carried over.
    if (month() <= 11)
        showStep(m_month, month() + 1, year());
}

void DateChooseWidget::on_pbDateChooseDownMonth_clicked()
{
    if (month() >= 2)
        showStep(m_month, month() - 1, year());
}

void DateChooseWidget::on_pbDateChooseAddYear_clicked()
{
    if (year() < kLastYear)
        showStep(m_year, month(), year() + 1);
}

void DateChooseWidget::on_pbDateChooseDownYear_clicked()
{
    if (year() > kFirstYear)
        showStep(m_year, month(), year() - 1);
}

PELMARK_END_NAMESPACE
