// The plug-in build's Payment: the views of its details (value map, HTML table, receipt
// text).

#include "payment.h"
#include "paymentkeys.h"
#include "receiptlines.h"

#include <QCoreApplication>

PELMARK_BEGIN_NAMESPACE

namespace Keys = PaymentKeys;

namespace {

void addValues(const QVariantList& items, QVariantMap& target)
{
    for (const QVariant& element : items) {
        const QVariantMap item = element.toMap();
        const QString name = item.value(Keys::kItemName).toString();
        const QVariantList children = item.value(Keys::kItemItems).toList();
        if (children.isEmpty()) {
            target.insert(name, item.value(Keys::kItemValue));
            continue;
        }
        QVariantMap group;
        addValues(children, group);
        target.insert(name, group);
    }
}

void addHtmlRows(const QVariantList& items, bool nested, QStringList& lines)
{
    for (const QVariant& element : items) {
        const QVariantMap item = element.toMap();
        // The captions come from the provider's configuration and are written as markup
        // (their entities render); the values are the customer's and are escaped.
        const QString label = item.value(Keys::kItemLabel).toString();
        const QVariantList children = item.value(Keys::kItemItems).toList();
        if (!children.isEmpty()) {
            lines.append(QStringLiteral("<tr><td align=\"left\">%1</td><td></td></tr>").arg(label));
            addHtmlRows(children, true, lines);
            continue;
        }
        const QString value = item.value(Keys::kItemValue).toString().toHtmlEscaped();
        lines.append(nested
                         ? QStringLiteral("<tr><td><i>%1</i></td><td><i>%2</i></td></tr>").arg(label, value)
                         : QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label, value));
    }
}

// An item is printed when its "flags" hold bit value 2, at its "pos".
ReceiptLines::Placing placingOf(const QVariantMap& item)
{
    const auto flags = item.constFind(Keys::kItemFlags);
    return {flags != item.constEnd() && (flags.value().toInt() & 2) != 0, item.value(Keys::kItemPos).toInt()};
}

}  // namespace

QVariantMap Payment::detailValues() const
{
    QVariantMap values;
    addValues(m_details, values);
    return values;
}

QString Payment::htmlDetails() const
{
    QStringList lines;
    lines.append(
        QStringLiteral("<table border=1 cellspacing=0><thead><tr><th>%1</th><th>%2</th></tr></thead><tbody>")
            .arg(QCoreApplication::translate("QObject", "Name"),
                 QCoreApplication::translate("QObject", "Value")));
    addHtmlRows(m_details, false, lines);
    lines.append(QStringLiteral("</tbody></table>"));
    return lines.join(QLatin1Char('\n'));
}

QStringList Payment::printableDetailLines(const QVariantList& items, const QString& prefix)
{
    return ReceiptLines::lines(items, prefix, placingOf);
}

QString Payment::printableDetails() const
{
    QStringList lines = printableDetailLines(m_details, QString());
    const QVariantMap forPrint = m_additionalData.value(Keys::kDetailsForPrint).toMap();
    for (auto it = forPrint.cbegin(); it != forPrint.cend(); ++it)
        lines.append(QStringLiteral("%1=%2").arg(it.key(), it.value().toString()));
    return lines.join(QLatin1Char('\t'));
}

PELMARK_END_NAMESPACE
