/*
 * Writes an amount in words by packing whole units and hundredths into one integer and reading it
 * in groups of three digits from the right. Group 0 holds the hundredths, group 1 the units,
 * groups 2 to 4 the thousands, millions and billions. Each group's text is put in front of the
 * text built so far. The digit words are translated once and kept, while the group names are
 * looked up at each call that gets as far as the groups.
 */
#include "summinwords.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

PELMARK_BEGIN_NAMESPACE

namespace {

// The context must stay the one named in the QT_TRANSLATE_NOOP marks, or the lookups miss the
// catalogue. Without a translation the key itself comes back.
QString word(const char* key)
{
    return QCoreApplication::translate("QObject", key);
}

// The translated words of one table, index 0 to 9; keys that are null stay empty.
QStringList words(const char* const (&keys)[10])
{
    QStringList list;
    for (const char* key : keys)
        list.append(key ? word(key) : QString());
    return list;
}

// Lists indexed by a decimal digit. teens is indexed by the units digit of 10 to 19, so 13 is
// teens[3].
struct WordTables
{
    QStringList units;
    QStringList feminineUnits;
    QStringList teens;
    QStringList tens;
    QStringList hundreds;
};

// Built once, with the catalogue installed at the first call.
const WordTables& wordTables()
{
    // Each key ends in a space, so the pieces of a group are joined without separators. A zero
    // digit has no word: 105 is "100 " followed by "5 ".
    static const char* const units[10] = {nullptr,
                                          QT_TRANSLATE_NOOP("QObject", "1 "),
                                          QT_TRANSLATE_NOOP("QObject", "2 "),
                                          QT_TRANSLATE_NOOP("QObject", "3 "),
                                          QT_TRANSLATE_NOOP("QObject", "4 "),
                                          QT_TRANSLATE_NOOP("QObject", "5 "),
                                          QT_TRANSLATE_NOOP("QObject", "6 "),
                                          QT_TRANSLATE_NOOP("QObject", "7 "),
                                          QT_TRANSLATE_NOOP("QObject", "8 "),
                                          QT_TRANSLATE_NOOP("QObject", "9 ")};
    static const char* const feminineUnits[10] = {nullptr,
                                                  QT_TRANSLATE_NOOP("QObject", "1f "),
                                                  QT_TRANSLATE_NOOP("QObject", "2f "),
                                                  QT_TRANSLATE_NOOP("QObject", "3f "),
                                                  QT_TRANSLATE_NOOP("QObject", "4f "),
                                                  QT_TRANSLATE_NOOP("QObject", "5f "),
                                                  QT_TRANSLATE_NOOP("QObject", "6f "),
                                                  QT_TRANSLATE_NOOP("QObject", "7f "),
                                                  QT_TRANSLATE_NOOP("QObject", "8f "),
                                                  QT_TRANSLATE_NOOP("QObject", "9f ")};
    static const char* const teens[10]
        = {QT_TRANSLATE_NOOP("QObject", "10 "), QT_TRANSLATE_NOOP("QObject", "11 "),
           QT_TRANSLATE_NOOP("QObject", "12 "), QT_TRANSLATE_NOOP("QObject", "13 "),
           QT_TRANSLATE_NOOP("QObject", "14 "), QT_TRANSLATE_NOOP("QObject", "15 "),
           QT_TRANSLATE_NOOP("QObject", "16 "), QT_TRANSLATE_NOOP("QObject", "17 "),
           QT_TRANSLATE_NOOP("QObject", "18 "), QT_TRANSLATE_NOOP("QObject", "19 ")};
    // Index 1 is null as well as 0, because 10 to 19 are taken whole from teens.
    static const char* const tens[10] = {nullptr,
                                         nullptr,
                                         QT_TRANSLATE_NOOP("QObject", "20 "),
                                         QT_TRANSLATE_NOOP("QObject", "30 "),
                                         QT_TRANSLATE_NOOP("QObject", "40 "),
                                         QT_TRANSLATE_NOOP("QObject", "50 "),
                                         QT_TRANSLATE_NOOP("QObject", "60 "),
                                         QT_TRANSLATE_NOOP("QObject", "70 "),
                                         QT_TRANSLATE_NOOP("QObject", "80 "),
                                         QT_TRANSLATE_NOOP("QObject", "90 ")};
    static const char* const hundreds[10] = {nullptr,
                                             QT_TRANSLATE_NOOP("QObject", "100 "),
                                             QT_TRANSLATE_NOOP("QObject", "200 "),
                                             QT_TRANSLATE_NOOP("QObject", "300 "),
                                             QT_TRANSLATE_NOOP("QObject", "400 "),
                                             QT_TRANSLATE_NOOP("QObject", "500 "),
                                             QT_TRANSLATE_NOOP("QObject", "600 "),
                                             QT_TRANSLATE_NOOP("QObject", "700 "),
                                             QT_TRANSLATE_NOOP("QObject", "800 "),
                                             QT_TRANSLATE_NOOP("QObject", "900 ")};
    // A function-local static: concurrent first calls build it once.
    static const WordTables tables{words(units), words(feminineUnits), words(teens), words(tens),
                                   words(hundreds)};
    return tables;
}

// The largest amount written in words, in hundredths.
constexpr qint64 kLargestHundredths = Q_INT64_C(99999999999999);

}  // namespace

// For 1234.56 the groups are 56, 234 and 1, and with untranslated keys the text is "1f 1000 200 30
// 4 ", majorUnit, ", 56 ", minorUnit and a space.
QString summInWords(double amount, const QString& majorUnit, const QString& minorUnit)
{
    // NaN is sorted out first: it compares false with everything, so the range check below would
    // report it as too large.
    if (std::isnan(amount))
        return QString();
    const double absolute = std::fabs(amount);
    // Checked before the amount becomes an integer: beyond this it cannot be one.
    if (!(absolute < 1e13))
        return word(QT_TRANSLATE_NOOP("QObject", "Big money ..."));

    // Whole part and hundredths, rounded half up from the thousandths, with carry.
    qint64 whole = qint64(absolute);
    // Digits past the thousandths are cut off before rounding. 2.125 gives 125 thousandths, and
    // (125 + 5) / 10 is 13 hundredths.
    const qint64 thousandths = qint64(absolute * 1000) % 1000;
    qint64 hundredths = (thousandths + 5) / 10;
    // Thousandths from 995 up round to 100 hundredths, which do not fit two digits: 0.996 becomes
    // 1 whole and 0 hundredths.
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    // The first check lets through amounts below 1e13, but five groups reach only to 999 billion.
    // This one runs after the carry, so an amount that rounds up past the limit is refused too.
    if (whole * 100 + hundredths > kLargestHundredths)
        return word(QT_TRANSLATE_NOOP("QObject", "Big money ..."));

    const WordTables& tables = wordTables();
    // The three forms of the unit word of each group, from the hundredths up.
    const QString minorForm = minorUnit + QLatin1Char(' ');
    // The comma belongs to the unit word, which separates the units from the hundredths that
    // follow.
    const QString majorForm = majorUnit + QStringLiteral(", ");
    // In each row form 0 goes with a count ending in 1, form 1 with 2 to 4 and form 2 with the
    // rest. The caller gives one spelling of its units, so their three forms are alike.
    const QString forms[5][3]
        = {{minorForm, minorForm, minorForm},
           {majorForm, majorForm, majorForm},
           {word(QT_TRANSLATE_NOOP("QObject", "1000 ")), word(QT_TRANSLATE_NOOP("QObject", "1000_1 ")),
            word(QT_TRANSLATE_NOOP("QObject", "1000_2 "))},
           {word(QT_TRANSLATE_NOOP("QObject", "1000000 ")), word(QT_TRANSLATE_NOOP("QObject", "1000000_1 ")),
            word(QT_TRANSLATE_NOOP("QObject", "1000000_2 "))},
           {word(QT_TRANSLATE_NOOP("QObject", "1000000000 ")),
            word(QT_TRANSLATE_NOOP("QObject", "1000000000_1 ")),
            word(QT_TRANSLATE_NOOP("QObject", "1000000000_2 "))}};

    // The factor 1000 gives the hundredths a group of their own, whose hundreds digit is 0: 12.34
    // becomes 12034, read as 34 and then 12.
    qint64 n = whole * 1000 + hundredths;
    QString text;
    for (int group = 0; group < 5; ++group) {
        const int g = int(n % 1000);
        n /= 1000;
        const int units = g % 10;
        const int tens = g / 10 % 10;
        const int hundreds = g / 100;

        // Nothing above the hundredths: the units are written as zero instead of being left out.
        // With higher groups present, as in 1000, an empty units group goes on below and adds just
        // majorForm.
        if (group == 1 && g == 0 && n == 0) {
            text = QString::fromUtf8("ноль ") + forms[1][2] + text;
            break;
        }
        // A zero group of thousands, millions or billions is left out.
        if (group >= 2 && g == 0)
            continue;

        // The last digit decides unless the tens digit is 1: 21 takes form 0, 22 form 1, but 11
        // and 12 stay with form 2.
        QString form = forms[group][2];
        if (tens != 1 && units == 1)
            form = forms[group][0];
        else if (tens != 1 && units >= 2 && units <= 4)
            form = forms[group][1];
        // An empty translation of a form falls back to form 2, so that the group keeps its name.
        if (form.isEmpty())
            form = forms[group][2];

        QString groupText;
        if (group == 0) {
            // Printing both digits separately keeps the leading zero: 5 hundredths are "05".
            groupText = QString::number(tens) + QString::number(units) + QLatin1Char(' ') + form;
        } else {
            groupText = tables.hundreds.at(hundreds);
            if (tens == 1) {
                groupText += tables.teens.at(units);
            } else {
                groupText += tables.tens.at(tens);
                // Only the thousands take the feminine words; a units digit of 0 adds an empty
                // string.
                groupText += (group == 2 ? tables.feminineUnits : tables.units).at(units);
            }
            groupText += form;
        }
        text = groupText + text;
        // Group 0 must not end the loop even when n is 0, since the units are written for amounts
        // below one too.
        if (group >= 1 && n == 0)
            break;
    }

    // The digits came from the absolute value, so the sign is read from the amount itself.
    if (amount < 0)
        text = word(QT_TRANSLATE_NOOP("QObject", "Minus ")) + text;
    return text;
}

PELMARK_END_NAMESPACE
