#include "exactjson.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <string>

PELMARK_BEGIN_NAMESPACE

namespace {

// Whole numbers up to 2^53 pass Qt 5's JSON writer unchanged; larger ones it writes
// through a double, which would name another object on the server.
const qint64 kLargestExactDouble = Q_INT64_C(9007199254740992);

// Whether the value holds an integer that a double cannot hold.
bool hasLargeIntegers(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (hasLargeIntegers(it.value()))
                return true;
        }
        return false;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant& element : list) {
            if (hasLargeIntegers(element))
                return true;
        }
        return false;
    }
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        return number > kLargestExactDouble || number < -kLargestExactDouble;
    }
    case QMetaType::ULongLong:
        return value.toULongLong() > quint64(kLargestExactDouble);
    default:
        return false;
    }
}

// Replaces every integer that a double cannot hold by the marker followed by its digits.
QVariant markLargeIntegers(const QVariant& value, const QString& marker, bool& marked)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = markLargeIntegers(it.value(), marker, marked);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = markLargeIntegers(element, marker, marked);
        return list;
    }
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        if (number > kLargestExactDouble || number < -kLargestExactDouble) {
            marked = true;
            return QString(marker + QString::number(number));
        }
        return value;
    }
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        if (number > quint64(kLargestExactDouble)) {
            marked = true;
            return QString(marker + QString::number(number));
        }
        return value;
    }
    default:
        return value;
    }
}

// Writes the JSON text of a variant tree straight from the variants, byte for byte as Qt 5
// writes the document that QJsonDocument::fromVariant makes of it, but with integers in
// every digit. Making that document is most of the cost of Qt's way: every value is
// converted and every nested object copied into its parent. The writer takes maps, lists,
// string lists, strings, booleans, integers, doubles and invalid variants; a tree with
// anything else, a string with a lone surrogate or a key that a map holds twice is left to
// Qt's conversion.
class TreeWriter
{
public:
    explicit TreeWriter(QJsonDocument::JsonFormat format)
        : m_compact(format == QJsonDocument::Compact)
    { }

    // The document text of a map or a list; false, with the text unusable, for any other
    // value or a tree that the writer leaves to Qt.
    bool writeDocument(const QVariant& value)
    {
        const int type = value.userType();
        if (type != QMetaType::QVariantMap && type != QMetaType::QVariantList
            && type != QMetaType::QStringList)
            return false;
        if (!writeValue(value, 0))
            return false;
        if (!m_compact)
            m_text += '\n';
        return true;
    }

    QByteArray text() const { return QByteArray(m_text.data(), int(m_text.size())); }

private:
    void indent(int level) { m_text.append(size_t(4 * level), ' '); }

    // Opens a nested object or array; the items follow one level deeper.
    void open(char bracket)
    {
        m_text += bracket;
        if (!m_compact)
            m_text += '\n';
    }
    void close(char bracket, int level, bool empty)
    {
        if (!m_compact && !empty)
            m_text += '\n';
        if (!m_compact)
            indent(level);
        m_text += bracket;
    }
    void separate() { m_text += m_compact ? "," : ",\n"; }

    bool writeMap(const QVariantMap& map, int level)
    {
        open('{');
        const QString* previous = nullptr;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (previous && *previous == it.key())
                return false;
            if (previous)
                separate();
            previous = &it.key();
            if (!m_compact)
                indent(level + 1);
            if (!writeString(it.key()))
                return false;
            m_text += m_compact ? ":" : ": ";
            if (!writeValue(it.value(), level + 1))
                return false;
        }
        close('}', level, map.isEmpty());
        return true;
    }

    template <typename List>
    bool writeList(const List& list, int level)
    {
        open('[');
        for (int i = 0; i < list.size(); ++i) {
            if (i > 0)
                separate();
            if (!m_compact)
                indent(level + 1);
            if (!writeValue(list.at(i), level + 1))
                return false;
        }
        close(']', level, list.isEmpty());
        return true;
    }

    bool writeValue(const QString& text, int) { return writeString(text); }

    bool writeValue(const QVariant& value, int level)
    {
        switch (value.userType()) {
        case QMetaType::QVariantMap:
            return writeMap(*static_cast<const QVariantMap*>(value.constData()), level);
        case QMetaType::QVariantList:
            return writeList(*static_cast<const QVariantList*>(value.constData()), level);
        case QMetaType::QStringList:
            return writeList(*static_cast<const QStringList*>(value.constData()), level);
        case QMetaType::QString:
            return writeString(*static_cast<const QString*>(value.constData()));
        case QMetaType::Bool:
            m_text += value.toBool() ? "true" : "false";
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
            append(QByteArray::number(value.toLongLong()));
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            append(QByteArray::number(value.toULongLong()));
            return true;
        case QMetaType::Double:
            writeDouble(value.toDouble());
            return true;
        case QMetaType::UnknownType:
            m_text += "null";
            return true;
        default:
            return false;
        }
    }

    void append(const QByteArray& bytes) { m_text.append(bytes.constData(), size_t(bytes.size())); }

    // The shortest digits that read back as the number: without an exponent for a whole
    // number below 2^64, else in the shorter of both forms; null for no finite number.
    void writeDouble(double number)
    {
        if (!std::isfinite(number)) {
            m_text += "null";
            return;
        }
        const double magnitude = std::fabs(number);
        const bool whole = magnitude == std::floor(magnitude) && magnitude < 18446744073709551616.0;
        append(QByteArray::number(number, whole ? 'f' : 'g', QLocale::FloatingPointShortest));
    }

    static char hexDigit(ushort value) { return char(value < 10 ? '0' + value : 'a' + value - 10); }

    bool writeString(const QString& text)
    {
        m_text += '"';
        const ushort* at = text.utf16();
        const ushort* const end = at + text.size();
        while (at != end) {
            const ushort unit = *at;
            if (unit >= 0x80) {
                // A run of other characters, as UTF-8.
                const ushort* const run = at;
                while (at != end && *at >= 0x80) {
                    if (QChar::isHighSurrogate(*at) && at + 1 != end && QChar::isLowSurrogate(at[1]))
                        at += 2;
                    else if (QChar::isSurrogate(*at))
                        return false;
                    else
                        ++at;
                }
                append(QStringView(run, at - run).toUtf8());
                continue;
            }
            ++at;
            if (unit >= 0x20 && unit != '"' && unit != '\\') {
                m_text += char(unit);
                continue;
            }
            m_text += '\\';
            switch (unit) {
            case '"':
                m_text += '"';
                break;
            case '\\':
                m_text += '\\';
                break;
            case '\b':
                m_text += 'b';
                break;
            case '\f':
                m_text += 'f';
                break;
            case '\n':
                m_text += 'n';
                break;
            case '\r':
                m_text += 'r';
                break;
            case '\t':
                m_text += 't';
                break;
            default:
                m_text += "u00";
                m_text += hexDigit(unit >> 4);
                m_text += hexDigit(unit & 0xf);
            }
        }
        m_text += '"';
        return true;
    }

    bool m_compact;
    std::string m_text;
};

}  // namespace

QByteArray ExactJson::toJson(const QVariant& value, QJsonDocument::JsonFormat format)
{
    TreeWriter writer(format);
    if (writer.writeDocument(value))
        return writer.text();
    // The trees left to Qt: most hold no such integer and take Qt's writer without a marked
    // copy.
    if (!hasLargeIntegers(value))
        return QJsonDocument::fromVariant(value).toJson(format);
    // A marker that no text of the map can hold: a fresh unique id.
    const QString marker
        = QStringLiteral("int64-%1:").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool marked = false;
    const QVariant prepared = markLargeIntegers(value, marker, marked);
    QString text = QString::fromUtf8(QJsonDocument::fromVariant(prepared).toJson(format));
    if (marked) {
        const QRegularExpression markedNumber(
            QStringLiteral("\"%1(-?[0-9]+)\"").arg(QRegularExpression::escape(marker)));
        text.replace(markedNumber, QStringLiteral("\\1"));
    }
    return text.toUtf8();
}

PELMARK_END_NAMESPACE
