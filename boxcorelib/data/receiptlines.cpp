/*
 * Turns a tree of receipt items into sorted text lines. The caller's placingOf decides for each
 * item whether it prints and at which position; children are handled by recursion and joined to
 * their parent's line with tabs.
 */
#include "receiptlines.h"

#include <QLatin1String>

#include <algorithm>
#include <vector>

PELMARK_BEGIN_NAMESPACE

namespace ReceiptLines {

namespace {

const QLatin1String kCheckLabel("checkLabel");
const QLatin1String kValue("value");
const QLatin1String kItems("items");

}  // namespace

QStringList lines(const QVariantList& items, const QString& prefix, PlacingOf placingOf)
{
    struct Filed
    {
        qint64 position;
        int index;
        QString line;
    };
    std::vector<Filed> filed;

    for (int index = 0; index < items.size(); ++index) {
        const QVariantMap item = items.at(index).toMap();
        const Placing placing = placingOf(item);
        bool printable = placing.printable;
        // Both texts are filled in by one arg() call, so a "%1" inside a label or value is not
        // replaced again.
        QString line = QStringLiteral("%1=%2").arg(prefix + item.value(kCheckLabel).toString(),
                                                   item.value(kValue).toString());
        const QVariantList children = item.value(kItems).toList();
        if (!children.isEmpty()) {
            const QStringList childLines = lines(children, prefix + QLatin1Char(' '), placingOf);
            // An item that is not printable itself still appears if a descendant prints.
            if (!printable)
                printable = !childLines.isEmpty();
            line += QLatin1Char('\t') + childLines.join(QLatin1Char('\t'));
        }
        if (printable)
            filed.push_back({placing.position, index, line});
    }

    // Ascending position; of two items at the same position the later one first.
    std::sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) {
        // The index settles ties, which std::sort would otherwise leave in unspecified order.
        return a.position != b.position ? a.position < b.position : a.index > b.index;
    });
    QStringList result;
    result.reserve(int(filed.size()));
    for (const Filed& f : filed)
        result.append(f.line);
    return result;
}

}  // namespace ReceiptLines

PELMARK_END_NAMESPACE
