// The payment templates flow's reading of outside answers: the verdict on an incoming
// message (a JSON object after one control byte: whether a request is pending, its function,
// whether the answer's own uid is the pending one and whether the request has timed out
// with its time-out message still on screen), the templates list, the bank
// information, the hand-over of every listed template, and the strict amount reading of
// the same bytes as text.
// Properties: every map gives exactly one verdict, an answer only while a request is
// pending or timed out and only with its uid, a map without an answer is an error only
// while the request waits, an error verdict with its text and no other verdict with one, a
// wait that runs on only for a templates answer without the code "0" or "19"; the list has one entry per
// listed template after "Create new template", at most the cap, each entry's text composed of the template's
// own texts as they are (nothing escaped or added: the screens show them as plain text); at most 99 parameter
// names; a hand-over is empty or carries exactly "account" and "detailsForPrint" of texts; an amount is taken
// only as plain digits with at most the minor digits, above 0 and at most the cap.

#include "fuzzsupport.h"
#include "templateanswers.h"

#include <QJsonDocument>
#include <QJsonObject>

PELMARK_USE_NAMESPACE

namespace A = TemplateAnswers;

namespace {

const QString kFunctions[]
    = {A::kListFunction, A::kCheckBicFunction, A::kRegisterFunction, QStringLiteral("reg")};

bool isError(A::Verdict verdict)
{
    return verdict == A::Verdict::UnknownAnswer || verdict == A::Verdict::ServerError
        || verdict == A::Verdict::ServiceError || verdict == A::Verdict::ParamsError;
}

int verdictCount(A::Verdict verdict)
{
    switch (verdict) {
    case A::Verdict::Ignored:
    case A::Verdict::UnknownAnswer:
    case A::Verdict::ServerError:
    case A::Verdict::ServiceError:
    case A::Verdict::ParamsError:
    case A::Verdict::TemplatesList:
    case A::Verdict::BankInformation:
    case A::Verdict::Registered:
    case A::Verdict::WaitOn:
        return 1;
    }
    return 0;
}

void checkList(const QVariantMap& params)
{
    const A::TemplatesList list = A::readTemplatesList(params);
    const QVariantList templates = params.value(QStringLiteral("templateList")).toList();
    const int shown = qMin(templates.size(), A::kMaxTemplates);
    FUZZ_CHECK(list.texts.size() == shown + 1 && list.values.size() == shown + 1);
    FUZZ_CHECK(list.leftOut == templates.size() - shown);
    FUZZ_CHECK(list.texts.at(0) == QStringLiteral("Create new template") && !list.values.at(0).isValid());
    for (int i = 0; i < shown; ++i) {
        const QVariantMap entry = templates.at(i).toMap();
        FUZZ_CHECK(list.values.at(i + 1).toMap() == entry);
        QString expected = entry.value(QStringLiteral("creditCode")).toString() + QLatin1Char(' ')
            + entry.value(QStringLiteral("creditType")).toString() + QStringLiteral(" - ")
            + entry.value(QStringLiteral("bankName")).toString();
        const QVariantMap addInfo = entry.value(QStringLiteral("addInfo")).toMap();
        QStringList pieces;
        for (auto it = addInfo.constBegin(); it != addInfo.constEnd(); ++it)
            pieces << it.key() + QStringLiteral(": ") + it.value().toString();
        if (!pieces.isEmpty())
            expected += QLatin1Char('\n') + pieces.join(QStringLiteral(", "));
        FUZZ_CHECK(list.texts.at(i + 1) == expected);

        const QVariantMap handed = A::handOver(list.values.at(i + 1));
        if (!entry.contains(QStringLiteral("creditCode"))) {
            FUZZ_CHECK(handed.isEmpty());
            continue;
        }
        FUZZ_CHECK(handed.size() == 2
                   && handed.value(QStringLiteral("account")).userType() == QMetaType::QString);
        const QVariantMap print = handed.value(QStringLiteral("detailsForPrint")).toMap();
        FUZZ_CHECK(print.contains(QStringLiteral("Receiver")));
        for (const QVariant& value : print)
            FUZZ_CHECK(value.userType() == QMetaType::QString);
    }
    FUZZ_CHECK(A::handOver(QVariant(7)).isEmpty());
}

void checkAmount(const QString& text)
{
    for (int multiplier : {1, 100, 1000}) {
        FixNumber amount(100, qint64(-3));
        if (!A::readAmount(text, multiplier, &amount)) {
            FUZZ_CHECK(amount.value() == -3);
            continue;
        }
        FUZZ_CHECK(amount.multiplier() == multiplier && amount.value() > 0);
        FUZZ_CHECK(amount <= FixNumber(100, A::kMaxAmountUnits * 100 + A::kMaxAmountCents));
        int separators = 0;
        for (const QChar c : text) {
            FUZZ_CHECK(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(','));
            separators += c.isDigit() ? 0 : 1;
        }
        FUZZ_CHECK(separators <= 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    // The whole bytes: QString::fromUtf8 of a QByteArray alone stops at a NUL.
    const QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    checkAmount(text.left(64));
    if (A::isPlainValue(text))
        FUZZ_CHECK(!bytes.contains(';') && !bytes.contains('\t') && !bytes.contains('\n'));

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const QVariantMap message = document.object().toVariantMap();
    const bool pending = data[0] & 1;
    const QString function = kFunctions[(data[0] >> 1) & 3];
    const QVariantMap answer = message.value(QStringLiteral("message")).toMap();
    const bool ownUid = data[0] & 8;
    const QString uid = ownUid ? answer.value(QStringLiteral("uid")).toString() : QStringLiteral("4242");
    const bool timedOut = data[0] & 16;
    const PendingRequest::State state = !pending ? PendingRequest::State::Idle
        : timedOut                               ? PendingRequest::State::TimedOut
                                                 : PendingRequest::State::Waiting;

    const A::Judgement judgement = A::judge(message, state, uid, function);
    FUZZ_CHECK(verdictCount(judgement.verdict) == 1);
    // Every error verdict has a text ("Zelmira error: " at the least); no other one has.
    FUZZ_CHECK(isError(judgement.verdict) == !judgement.text.isEmpty());
    if (!pending)
        FUZZ_CHECK(judgement.verdict == A::Verdict::Ignored);
    if (timedOut && !message.contains(QStringLiteral("message")))
        FUZZ_CHECK(judgement.verdict == A::Verdict::Ignored);
    if (judgement.verdict == A::Verdict::WaitOn) {
        const QString code
            = answer.value(QStringLiteral("params")).toMap().value(QStringLiteral("errorCode")).toString();
        FUZZ_CHECK(function == A::kListFunction && code != QLatin1String("0") && code != QLatin1String("19"));
    }
    const bool isAnswer = message.contains(QStringLiteral("message"))
        && answer.contains(QStringLiteral("uid")) && answer.value(QStringLiteral("uid")).toString() == uid;
    if (pending && message.contains(QStringLiteral("message")) && !isAnswer)
        FUZZ_CHECK(judgement.verdict == A::Verdict::Ignored);
    if (judgement.verdict == A::Verdict::TemplatesList)
        FUZZ_CHECK(function == A::kListFunction);
    if (judgement.verdict == A::Verdict::BankInformation)
        FUZZ_CHECK(function == A::kCheckBicFunction);
    if (judgement.verdict == A::Verdict::Registered)
        FUZZ_CHECK(function == A::kRegisterFunction);

    const QVariantMap params = answer.value(QStringLiteral("params")).toMap();
    checkList(params);
    FUZZ_CHECK(A::parameterNames(params).size() <= A::kMaxParameterNames);
    FUZZ_CHECK(A::bankInformation(params).contains(QStringLiteral("You new input follow parameters")));
    return 0;
}
