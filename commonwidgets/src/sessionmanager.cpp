/*
 * Keeps the figures of a kiosk session both as members and as ready texts in the macro map, and
 * expands kiosk texts from that map. A sum setter stores its number first, then writes or removes
 * the macro, and has updatePayboxMacros, whose body depends on the build, derive the paybox texts.
 * replaceMacros only reads this state: it runs either the date step or the key step followed by
 * the text files, under one length limit. The currency is written into a sum's text when that text
 * is made, so setCurrency has to come before the sums; a later change leaves the stored texts as
 * they were.
 */
#include "sessionmanager.h"

#include "filesafety.h"

#include "formproject.h"
#include "sessionmacrokeys.h"

#include <algorithm>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

PELMARK_BEGIN_NAMESPACE

namespace {

// One standard macro. QT_TRANSLATE_NOOP only marks the description for the translation tools;
// macrosDescriptions translates it when called, so a language change needs no new table.
struct MacroDescription
{
    const char* key;
    const char* description;
};

const MacroDescription kMacros[] = {
    {"dealer.id", QT_TRANSLATE_NOOP("SessionManager", "Dealer id")},
    {"dealer.email", QT_TRANSLATE_NOOP("SessionManager", "Dealer email")},
    {"dealer.inn", QT_TRANSLATE_NOOP("SessionManager", "Dealer inn")},
    {"dealer.name", QT_TRANSLATE_NOOP("SessionManager", "Dealer name")},
    {"dealer.phone", QT_TRANSLATE_NOOP("SessionManager", "Dealer phone")},
    {"box.id", QT_TRANSLATE_NOOP("SessionManager", "Box id")},
    {"box.address", QT_TRANSLATE_NOOP("SessionManager", "Box address")},
    {"box.description", QT_TRANSLATE_NOOP("SessionManager", "Box description")},
    {"box.supportPhone", QT_TRANSLATE_NOOP("SessionManager", "Box support phone")},
    {"pay.currentsumm", QT_TRANSLATE_NOOP("SessionManager", "Current input summ")},
    {"pay.currentodd", QT_TRANSLATE_NOOP("SessionManager", "Current odd")},
    {"pay.count", QT_TRANSLATE_NOOP("SessionManager", "Pays in paybox")},
    {"paybox.inputsumm", QT_TRANSLATE_NOOP("SessionManager", "Paybox input summ")},
    {"paybox.commission", QT_TRANSLATE_NOOP("SessionManager", "Paybox commission summ")},
    {"paybox.input-current", QT_TRANSLATE_NOOP("SessionManager", "Current summ - input summ")},
    {"provider.comissionInfo", QT_TRANSLATE_NOOP("SessionManager", "Provider comission info")},
    {"provider.daComissionInfo", QT_TRANSLATE_NOOP("SessionManager", "Provider comission info(line breaks)")},
    {"provider.minPaySumm", QT_TRANSLATE_NOOP("SessionManager", "Provider mimimum pay summ")},
    {"provider.maxPaySumm", QT_TRANSLATE_NOOP("SessionManager", "Provider maximum pay summ")},
    {"provider.deniedSumm", QT_TRANSLATE_NOOP("SessionManager", "Provider pay denied intervals")},
    {"providers.currentPage", QT_TRANSLATE_NOOP("SessionManager", "Providers current page")},
    {"providers.pagesCount", QT_TRANSLATE_NOOP("SessionManager", "Providers page count")},
};

// The text formed by the sum and the currency, as the kiosk texts show sums.
QString summText(const FixNumber& summ, const QString& currency)
{
    return QStringLiteral("%1 %2").arg(summ.toString(), currency);
}

// Whether a step that makes the text newLength long may run; logs when it may not.
bool fitsExpansionCap(qint64 newLength, int currentLength, const QString& step)
{
    // A step that does not lengthen the text passes even above the limit, so a source that is
    // already too long can still shrink.
    if (newLength <= SessionManager::MaxExpandedTextLength || newLength <= currentLength)
        return true;
    qWarning() << "Macro expansion stopped before" << step << ": the text would grow to" << newLength
               << "characters, more than" << SessionManager::MaxExpandedTextLength;
    return false;
}

// The length of text after every occurrence of what is replaced by with.
qint64 replacedLength(const QString& text, const QString& what, const QString& with)
{
    // Example: "x pay.count y" has 13 characters; one key of 9 replaced by "3" gives 13 + 1 * (1 -
    // 9) = 5. The product is taken in 64 bits because many occurrences of a long value could
    // overflow an int.
    return text.size() + qint64(text.count(what)) * (with.size() - what.size());
}

// The path of name inside folder, or an empty text when name is no plain file name or
// its resolved path leaves the folder.
QString fileInside(const QString& folder, const QString& name)
{
    return FileSafety::resolveInside(folder, name);
}

}  // namespace

SessionManager::SessionManager(QObject* parent)
    : QObject(parent)
    , m_currency(QLatin1String(""))
    , m_currentInputSumm(100, qint64(0))
    , m_currentOdd(100, qint64(0))
    , m_viewId(QLatin1String(""))
{ }

SessionManager::~SessionManager() = default;

void SessionManager::setIsFormViewerRun(bool running)
{
    m_formViewerRun = running;
    emit formViewerStateChanged();
}

void SessionManager::setMacros(const QMap<QString, QString>& macros)
{
    if (&macros != &m_macros)
        m_macros = macros;
    // Runs after the map is replaced, so with a pay pack the derived paybox texts win over those
    // in the given map.
    updatePayboxMacros();
}

void SessionManager::setMacroValue(const QString& key, const QString& value)
{
    m_macros.insert(key, value);
    emit macrosChanged();
}

void SessionManager::setCurrentInputSumm(const FixNumber& summ)
{
    m_currentInputSumm = summ;
    // A zero sum has no entry; replaceMacros then supplies "0" and the currency itself.
    if (summ.value() != 0)
        m_macros.insert(SessionMacroKeys::kCurrentSumm, summText(summ, m_currency));
    else
        m_macros.remove(SessionMacroKeys::kCurrentSumm);
    // Needs the new m_currentInputSumm, which the plug-in's build subtracts from the pack's total;
    // the signal follows so that its receivers read updated macros.
    updatePayboxMacros();
    emit currentInputSummChanged(summ);
}

void SessionManager::setCurrentOdd(const FixNumber& odd)
{
    m_currentOdd = odd;
    if (odd.value() != 0) {
        m_macros.insert(SessionMacroKeys::kCurrentOdd, summText(odd, m_currency));
        emit macrosChanged();
    } else if (m_macros.remove(SessionMacroKeys::kCurrentOdd) > 0) {
        emit macrosChanged();
    }
    updatePayboxMacros();
}

void SessionManager::setViewId(const QString& viewId)
{
    m_viewId = viewId;
    emit viewIdChanged();
}

void SessionManager::setAcceptorStatus(const QString& status)
{
    emit acceptorStatusChange(status);
}

void SessionManager::processPayPackChanged(int count)
{
    if (count != 0) {
        m_macros.insert(SessionMacroKeys::kPayCount, QString::number(count));
        updatePayboxMacros();
    } else {
        // The rest to pay in and the commission keep their last texts.
        m_macros.remove(SessionMacroKeys::kPayCount);
        m_macros.remove(SessionMacroKeys::kPayboxInputSumm);
    }
    emit macrosChanged();
    emit payPackChanged(count);
}

QMap<QString, QString> SessionManager::macrosDescriptions()
{
    QMap<QString, QString> descriptions;
    for (const MacroDescription& macro : kMacros)
        descriptions.insert(QLatin1String(macro.key), tr(macro.description));
    return descriptions;
}

QString SessionManager::replaceMacros(const QString& source) const
{
    if (!expandsMacros())
        return source;

    // Standard keys in key order, then the extra keys in list order; values as they are now.
    QStringList keys;
    for (const MacroDescription& macro : kMacros)
        keys.append(QLatin1String(macro.key));
    // The order matters because each key is replaced in the text left by the keys before it: a
    // value that contains a later key is expanded in turn, one that contains an earlier key is
    // not.
    std::sort(keys.begin(), keys.end());
    keys += m_extraMacroKeys;
    const QMap<QString, QString> values = m_macros;

    QString text = source;

    // A text with a date macro gets nothing else.
    const QString dateMarker = QStringLiteral("currentDate{");
    bool hasDate = false;
    while (text.contains(dateMarker)) {
        hasDate = true;
        const int start = text.indexOf(dateMarker);
        const int end = text.indexOf(QLatin1Char('}'), start);
        // Example: in "at currentDate{hh:mm} now" start is 3, formatStart 15 and end 20, so the
        // format is "hh:mm" and characters 3 to 20 give way to the time.
        if (end > start) {
            const int formatStart = start + dateMarker.size();
            const QString date
                = QDateTime::currentDateTime().toString(text.mid(formatStart, end - formatStart));
            if (!fitsExpansionCap(qint64(text.size()) - (end + 1 - start) + date.size(), text.size(),
                                  QStringLiteral("a date")))
                return text;
            text = text.left(start) + date + text.mid(end + 1);
        } else {
            // With no "}" after the first marker no later marker has one either, so removing them
            // all loses no date and ends the loop.
            text.remove(dateMarker);
        }
    }
    if (hasDate)
        return text;

    for (const QString& key : qAsConst(keys)) {
        if (key.isEmpty())
            continue;
        QString value = values.value(key);
        // These two keys get a text even when unset, so an optional part around them stays.
        // Another missing key has an empty value and vanishes from the text.
        if (!values.contains(key)) {
            if (key == SessionMacroKeys::kCurrentSumm)
                value = QStringLiteral("0 %1").arg(m_currency);
            else if (key == SessionMacroKeys::kPayCount)
                value = QStringLiteral("0");
        }
        const int pos = text.indexOf(key);
        if (pos < 0)
            continue;

        // An optional part: "[" ... key ... "]" with no other bracket between.
        const int open = pos > 0 ? text.lastIndexOf(QLatin1Char('['), pos - 1) : -1;
        int close = -1;
        bool optional = false;
        if (open >= 0) {
            const int closeBefore = text.indexOf(QLatin1Char(']'), open);
            close = text.indexOf(QLatin1Char(']'), pos);
            const int openAfter = text.indexOf(QLatin1Char('['), pos);
            optional = (closeBefore < 0 || closeBefore >= pos) && close >= 0
                && (openAfter < 0 || openAfter > close);
        }

        if (optional && value.isEmpty()) {
            text.remove(open, close - open + 1);
            continue;
        }
        if (optional) {
            // The closing bracket goes first; removing the opening one would shift close by one.
            text.remove(close, 1);
            text.remove(open, 1);
        }
        if (!fitsExpansionCap(replacedLength(text, key, value), text.size(), key))
            return text;
        text.replace(key, value);
    }

    // Stray brackets go before the files are included, so brackets in a file's content survive.
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));

    includeOtherFiles(text);
    return text;
}

bool SessionManager::includeOtherFiles(QString& text) const
{
    if (!m_currentProject)
        return true;
    const QString folder = m_currentProject->otherFilesDir();
    const QStringList names = m_currentProject->otherTextFiles();
    for (const QString& name : names) {
        // A name may also come from the content of a file included earlier in the list.
        if (!text.contains(name))
            continue;
        const QString path = fileInside(folder, name);
        if (path.isEmpty()) {
            qWarning() << "Text file" << name << "is not inside the folder"
                       << QDir::toNativeSeparators(folder) << "and is not included";
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // UTF-8 takes at most three bytes for a UTF-16 code unit.
        const qint64 maxBytes = qint64(MaxExpandedTextLength) * 3;
        // One byte beyond the limit is enough to tell a file that is too large from one that just
        // fits, without loading the rest.
        QByteArray bytes = file.read(maxBytes + 1);
        const int nul = bytes.indexOf('\0');
        // The content ends at the first zero byte, and the size check below counts only what
        // precedes it.
        if (nul >= 0)
            bytes.truncate(nul);
        if (bytes.size() > maxBytes) {
            qWarning() << "Macro expansion stopped before" << name << ": the file"
                       << QDir::toNativeSeparators(path) << "is larger than the expanded text may grow";
            return false;
        }
        const QString content = QString::fromUtf8(bytes);
        // Stops the whole inclusion, so later files are not tried; a file that cannot be opened is
        // merely skipped and its name stays in the text.
        if (!fitsExpansionCap(replacedLength(text, name, content), text.size(), name))
            return false;
        text.replace(name, content);
    }
    return true;
}

PELMARK_END_NAMESPACE
