/*
 * Splits a name by scanning digits back from its end.
 */
#include "namenumbers.h"

PELMARK_BEGIN_NAMESPACE

int trailingNumber(const QString& text)
{
    QString digits;
    for (int i = text.size() - 1; i >= 0 && text.at(i).isDigit(); --i)
        digits.prepend(text.at(i));
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    return ok ? number : 0;
}

QString trailingNumberText(const QString& text)
{
    const int number = trailingNumber(text);
    return number < 1 ? QString() : QString::number(number);
}

QString removeTrailingNumber(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // The scan stops at index 0 at the latest: "box12" gives "box", while "2024" gives "2".
    int i = text.size() - 1;
    while (i > 0 && text.at(i).isDigit())
        --i;
    return text.left(i + 1);
}

PELMARK_END_NAMESPACE
