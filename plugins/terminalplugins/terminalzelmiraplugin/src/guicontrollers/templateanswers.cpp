/*
 * Works out what the templates flow should show or send, from plain maps and strings and without
 * keeping any state. An incoming message goes through judge first; when the verdict names a list
 * or bank information, the caller passes the answer's "params" on to the matching reader. A chosen
 * list entry is turned into the hand-over map later, from the value stored beside its text. The
 * checks on typed values are separate and guard what goes into the register request.
 */
#include "templateanswers.h"

#include <QCoreApplication>
#include <QDebug>

PELMARK_BEGIN_NAMESPACE

namespace TemplateAnswers {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("TemplatesController", text);
}

Judgement verdict(Verdict kind, const QString& text = QString(), const QVariantMap& answer = QVariantMap())
{
    Judgement judgement;
    judgement.verdict = kind;
    judgement.text = text;
    judgement.answer = answer;
    return judgement;
}

// A missing key gives an empty string, so callers can build texts without testing each field
// first.
QString text(const QVariantMap& map, const QString& key)
{
    return map.value(key).toString();
}

// A template's list entry, "%1 %2 - %3%4" with the account, its type, the bank and the info
// part: "\n" and the "key: value" pieces of "addInfo" in key order, joined with ", " (empty
// without pieces). Appended piece by piece to one buffer, the list of an answer is built
// with about half the work that formatting each text takes.
QString entryText(const QVariantMap& entry)
{
    const QString code = text(entry, QStringLiteral("creditCode"));
    const QString type = text(entry, QStringLiteral("creditType"));
    const QString bank = text(entry, QStringLiteral("bankName"));
    const QVariantMap addInfo = entry.value(QStringLiteral("addInfo")).toMap();
    QString result;
    // The 4 counts the space and the three characters of " - ". The 32 per piece is only an
    // estimate: a longer piece makes the buffer grow, and the text stays the same.
    result.reserve(code.size() + type.size() + bank.size() + 4 + 32 * addInfo.size());
    result.append(code).append(QLatin1Char(' ')).append(type).append(QLatin1String(" - ")).append(bank);
    for (auto it = addInfo.constBegin(); it != addInfo.constEnd(); ++it) {
        // With "City" = "A" and "Name" = "B" the info part becomes a line break followed by "City:
        // A, Name: B".
        result.append(it == addInfo.constBegin() ? QLatin1String("\n") : QLatin1String(", "));
        result.append(it.key()).append(QLatin1String(": ")).append(it.value().toString());
    }
    return result;
}

}  // namespace

// The envelope and uid are settled before the content is read, so an answer to another request
// cannot raise an error screen here. Then the first failing level decides: the answer's "result",
// its "error" flag, and last the result inside "params". The function does not come from the
// answer; it is that of the request being waited for and picks the meaning of a good answer.
Judgement judge(const QVariantMap& message, PendingRequest::State state, const QString& uid,
                const QString& function)
{
    if (state == PendingRequest::State::Idle)
        return verdict(Verdict::Ignored);
    const auto found = message.constFind(QStringLiteral("message"));
    if (found == message.constEnd()) {
        // A map without "message" has no uid to tie it to the request, so once the time-out
        // message shows it is not taken as a late answer.
        if (state != PendingRequest::State::Waiting)
            return verdict(Verdict::Ignored);
        return verdict(Verdict::UnknownAnswer, translated("Unknown ansver from server"));
    }
    const QVariantMap answer = found.value().toMap();
    const auto answerUid = answer.constFind(QStringLiteral("uid"));
    if (answerUid == answer.constEnd() || answerUid.value().toString() != uid)
        return verdict(Verdict::Ignored);

    const int result = answer.value(QStringLiteral("result")).toInt();
    if (result != 0)
        return verdict(Verdict::ServerError, translated("Server error(%1)").arg(result), answer);
    const QVariantMap params = answer.value(QStringLiteral("params")).toMap();
    if (answer.value(QStringLiteral("error")).toBool()) {
        QString description = text(answer, QStringLiteral("description"));
        // The answer's own description wins; the one inside "params" is used when the first is
        // missing or empty.
        if (description.isEmpty())
            description = text(params, QStringLiteral("description"));
        return verdict(Verdict::ServiceError, translated("Zelmira error: %1").arg(description), answer);
    }
    // Lower case makes "ERROR" and "error" count alike in the comparisons below.
    const QString paramsResult = text(params, QStringLiteral("result")).toLower();
    const QString errorCode = text(params, QStringLiteral("errorCode"));
    const QString paramsError
        = translated("Zelmira error(%1)").arg(text(params, QStringLiteral("description")));
    if (function == kListFunction) {
        // Code "19" (the customer has no templates yet) passes an "error" result and shows
        // the list like "0"; any other code shows nothing, and the wait runs on.
        const bool noTemplates = errorCode == QLatin1String("19");
        // For example, "error" with code "5" is an error screen, "error" with code "19" is a list,
        // and "ok" with code "5" waits on. A missing code reads as empty text, so without an
        // "error" result it waits on too.
        if (paramsResult == QLatin1String("error") && !noTemplates)
            return verdict(Verdict::ParamsError, paramsError, answer);
        if (errorCode != QLatin1String("0") && !noTemplates)
            return verdict(Verdict::WaitOn, QString(), answer);
        return verdict(Verdict::TemplatesList, QString(), answer);
    }
    if (paramsResult == QLatin1String("error"))
        return verdict(Verdict::ParamsError, paramsError, answer);
    if (function == kCheckBicFunction)
        return verdict(Verdict::BankInformation, QString(), answer);
    if (function == kRegisterFunction)
        return verdict(Verdict::Registered, QString(), answer);
    return verdict(Verdict::UnknownAnswer, translated("Unknown ansver from server"), answer);
}

TemplatesList readTemplatesList(const QVariantMap& params)
{
    TemplatesList list;
    // The invalid value marks this entry: TemplatesController::processSelectedTemplate opens the
    // BIC screen when it gets one. Texts and values must grow together, since an entry's position
    // links the two.
    list.texts << translated("Create new template");
    list.values << QVariant();
    const QVariantList templates = params.value(QStringLiteral("templateList")).toList();
    const int count = qMin(templates.size(), kMaxTemplates);
    // With 1003 templates, count is 1000 and leftOut is 3.
    list.leftOut = templates.size() - count;
    if (list.leftOut > 0) {
        qWarning().noquote() << QStringLiteral(
                                    "The templates answer lists %1 templates; the first %2 are shown")
                                    .arg(templates.size())
                                    .arg(kMaxTemplates);
    }
    list.texts.reserve(count + 1);
    list.values.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        const QVariantMap entry = templates.at(i).toMap();
        list.texts << entryText(entry);
        list.values << entry;
    }
    const QString countPart = count == 0 ? QString() : translated(" - templates count %1").arg(count);
    // One arg call with all the strings replaces the markers in a single pass, so a "%1" inside a
    // customer's name stays as it is. Chained calls would fill it with the next value.
    list.title = QStringLiteral("%1 %2 %3 %4")
                     .arg(text(params, QStringLiteral("lastName")), text(params, QStringLiteral("firstName")),
                          text(params, QStringLiteral("secondName")), countPart);
    return list;
}

QStringList parameterNames(const QVariantMap& params)
{
    QStringList names;
    for (int n = 1; n <= kMaxParameterNames; ++n) {
        // The numbering must have no gaps: "pName1", "pName2" and "pName4" give two names. The
        // order of the result matters, because the typed values are later sent in the same order.
        const auto it = params.constFind(QStringLiteral("pName%1").arg(n));
        if (it == params.constEnd())
            break;
        names << it.value().toString();
    }
    return names;
}

QString bankInformation(const QVariantMap& params)
{
    const QString parametersPart = translated(" \nYou new input follow parameters: \n%1 ")
                                       .arg(parameterNames(params).join(QLatin1Char(',')));
    return QStringLiteral("%1. %2. %3 %4 %5")
        .arg(text(params, QStringLiteral("description")), text(params, QStringLiteral("bank")),
             text(params, QStringLiteral("bik")), text(params, QStringLiteral("destination")),
             parametersPart);
}

QVariantMap handOver(const QVariant& chosen)
{
    const QVariantMap entry = chosen.toMap();
    QVariantMap details;
    // The test is for the key and not its content, so a template with an empty code still gives an
    // "account" entry.
    const auto code = entry.constFind(QStringLiteral("creditCode"));
    if (code == entry.constEnd())
        return details;
    QVariantMap print;
    print.insert(translated("Receiver"), text(entry, QStringLiteral("bankName")));
    const QVariantMap addInfo = entry.value(QStringLiteral("addInfo")).toMap();
    for (auto it = addInfo.constBegin(); it != addInfo.constEnd(); ++it)
        print.insert(it.key(), it.value().toString());
    details.insert(QStringLiteral("account"), code.value().toString());
    details.insert(QStringLiteral("detailsForPrint"), print);
    return details;
}

bool isPlainValue(const QString& value)
{
    for (const QChar c : value) {
        // A ";" inside a value would split it in two in the joined "params" and shift the values
        // after it. The control category includes line breaks and tabs.
        if (c == QLatin1Char(';') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool readAmount(const QString& text, int multiplier, FixNumber* amount)
{
    int separators = 0;
    // Here -1 means that no separator has been seen, while 0 or more counts the digits after it.
    // "12" ends with -1, "12," with 0 and "12,5" with 1.
    int fraction = -1;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (++separators > 1)
                return false;
            fraction = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (fraction >= 0)
                ++fraction;
        } else {
            return false;
        }
    }
    FixNumber number(multiplier);
    // A fraction of 0 is a separator with nothing behind it and is refused. "1.234" has a fraction
    // of 3 and fails where the currency has two decimals.
    if (text.isEmpty() || fraction == 0 || fraction > number.decimals() || !number.fromString(text))
        return false;
    // The cap is counted in hundredths: 999999999 * 100 + 99 = 99999999999, or 999999999.99. The
    // product needs the 64-bit type of the constants. The amount is written only after this test,
    // which keeps the caller's value untouched on failure.
    const FixNumber cap(100, kMaxAmountUnits * 100 + kMaxAmountCents);
    if (number.value() <= 0 || number > cap)
        return false;
    *amount = number;
    return true;
}

}  // namespace TemplateAnswers

PELMARK_END_NAMESPACE
