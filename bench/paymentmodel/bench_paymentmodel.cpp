// The payment data model of the plug-in, each figure against a reference of the same run:
// a pack of 2,000 payments (5 detail items each) and 500 operations written by toJson and
// read by PayPack::parse, against the bare QJsonDocument parse, toVariant, fromVariant and
// compact write of the same text; generateUid and totalSumm on 100 and 10,000 payments
// (per payment); gross splits into 10 and 1,000 parts (per part), and the split into 1,000
// parts against its bare work; findProfile among 10 and 10,000 rules. The two sides of a
// goal run back to back in every round (in turns which first), so that a change of the
// machine's load meets both; each figure is the median of its rounds and each goal the
// median of the rounds' ratios. Times are this thread's CPU time. The goal lines come last.
//
// The bare work of a split is what any split into those parts has to do: the same number
// of pairs (credited sum, commission) appended to a reserved vector, with the checked
// subtraction of each part off the sum. The pairs are checked once to equal the split's,
// so both make the same result.

#include "../support/benchclock.h"
#include "commissionrules.h"
#include "paymentsums.h"
#include "paypack.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <functional>
#include <vector>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kRounds = 9;

QTextStream out(stdout);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Nanoseconds of one call: the call repeated until it has run for at least 20 ms. The
// clock is read after batches of calls that double, as reading this thread's CPU time
// costs about as much as a short call.
double timeOnce(const std::function<void()>& call)
{
    benchclock::CpuTimer timer;
    qint64 calls = 0;
    for (qint64 batch = 1;; batch *= 2) {
        for (qint64 i = 0; i < batch; ++i)
            call();
        calls += batch;
        const long long spent = timer.nsecsElapsed();
        if (spent >= 20000000)
            return double(spent) / double(calls);
    }
}

// The two sides of a goal over the rounds: each side's median and the median of the
// rounds' ratios (second / first), each divided by its own count of units.
struct Pair
{
    double first = 0;
    double second = 0;
    double ratio = 0;
};

Pair timePair(const std::function<void()>& first, double firstUnits, const std::function<void()>& second,
              double secondUnits)
{
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        double x = 0;
        double y = 0;
        if (round % 2 == 0) {
            x = timeOnce(first) / firstUnits;
            y = timeOnce(second) / secondUnits;
        } else {
            y = timeOnce(second) / secondUnits;
            x = timeOnce(first) / firstUnits;
        }
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(y / x);
    }
    return {median(a), median(b), median(ratios)};
}

Payment payment(int i)
{
    Payment p;
    p.setId(-(i + 1));
    p.setCn(i);
    p.setUid(1000000 + i);
    p.setProviderId(1586 + i % 50);
    p.setProviderGroupId(12);
    p.setProviderName(QStringLiteral("Provider %1").arg(i % 50));
    p.setCurrencyId(643);
    p.setAccount(QStringLiteral("916%1").arg(1000000 + i));
    p.setSumm(FixNumber(100, qint64(10000 + i)));
    p.setComission(FixNumber(100, qint64(150 + i % 7)));
    p.setDateTime(QDateTime(QDate(2015, 6, 1), QTime(10, 0).addSecs(i), Qt::UTC).toLocalTime());
    QVariantList details;
    for (int d = 0; d < 5; ++d)
        details << QVariantMap{{QStringLiteral("name"), QStringLiteral("param%1").arg(d)},
                               {QStringLiteral("label"), QStringLiteral("Parameter %1").arg(d)},
                               {QStringLiteral("checkLabel"), QStringLiteral("Param %1").arg(d)},
                               {QStringLiteral("value"), QStringLiteral("value %1 of %2").arg(d).arg(i)},
                               {QStringLiteral("flags"), 2},
                               {QStringLiteral("pos"), d}};
    p.setDetails(details);
    return p;
}

PayPack pack(int payments, int operations)
{
    QList<Payment> list;
    list.reserve(payments);
    for (int i = 0; i < payments; ++i)
        list << payment(i);
    PayPack p;
    p.setPayments(list, true);
    QList<PayOperation> money;
    for (int i = 0; i < operations; ++i) {
        PayOperation o;
        o.setCurId(643);
        o.setPayTp(i % 2 ? PayOperation::Bill : PayOperation::Coin);
        o.setNominal(FixNumber(100, qint64(i % 2 ? 10000 : 500)));
        o.setCount(1 + i % 3);
        money << o;
    }
    p.setPayOperations(money);
    p.setName(QStringLiteral("bench"));
    return p;
}

ComissionCondition range(qint64 bottom, qint64 top, qint64 fix)
{
    ComissionCondition c;
    c.setSummRangeBottom(FixNumber(100, bottom));
    c.setSummRangeTop(FixNumber(100, top));
    c.setFixCommiss(FixNumber(100, fix));
    c.setPercent(FixNumber(100, qint64(150)));
    return c;
}

Comission profile(qint64 id)
{
    Comission p;
    p.setId(id);
    p.setItems({range(1, 500000, 100), range(500001, 1000000, 200)});
    p.setMaxSumm(FixNumber(100, qint64(100000000)));
    return p;
}

CommissionRules rulesOf(int count)
{
    QList<CommissionRule> rules;
    rules.reserve(count);
    for (int i = 0; i < count; ++i) {
        CommissionRule r;
        r.setId(i + 1);
        r.setProviderId(1000 + i);
        r.setProfile(profile(i + 1));
        rules << r;
    }
    CommissionRules table;
    table.setId(1);
    table.setRules(rules);
    return table;
}

// A figure line: the label, both sides in nanoseconds with their cases, and the ratio of
// the rounds when asked for.
void printPair(const char* label, const Pair& pair, const char* firstCase, const char* secondCase, bool ratio)
{
    out << label << ": " << QString::number(pair.first, 'f', 1) << " ns (" << firstCase << "), "
        << QString::number(pair.second, 'f', 1) << " ns (" << secondCase << ")";
    if (ratio)
        out << ", ratio " << QString::number(pair.ratio, 'f', 2);
    out << "\n";
}

// A gross split of parts x 10000.00 into parts of 10000.00.
PayCalcRequest splitRequest(int parts)
{
    PayCalcRequest request;
    request.setProviderId(1000);
    request.setProviderGroupId(12);
    request.setSumm(FixNumber(100, qint64(parts) * 1000000));
    request.setDivide(true);
    return request;
}

// One gross split of the sum into parts of 10000.00.
std::function<void()> splitCall(const CommissionRules& table, int parts)
{
    const PayCalcRequest request = splitRequest(parts);
    return [&table, request, parts] {
        PayCalcResult result;
        if (!table.calculate(request, result) || result.parts().size() != parts)
            qFatal("split into %d parts failed", parts);
    };
}

// The bare work of a split of parts x 10000.00 into parts of 10000.00 that all make the
// pair: the part taken off the sum, the pair appended, part by part.
QVector<SummComission> barePairs(const SummComission& pair, int parts)
{
    const FixNumber part(100, qint64(1000000));
    QVector<SummComission> pairs;
    pairs.reserve(parts);
    bool ok = true;
    FixNumber left(100, qint64(parts) * 1000000);
    while (left > FixNumber() && ok) {
        left = PaymentSums::minus(left, part, ok);
        pairs.append(pair);
    }
    if (!ok || pairs.size() != parts)
        qFatal("bare split into %d parts failed", parts);
    return pairs;
}

// Lookups of the providers from the first rule's on, with the step through the table's
// providers: a step of 1 over 10 rules keeps to the same 10 providers.
std::function<void()> lookupCall(const CommissionRules& table, int count, int providers, qint64 step)
{
    return [&table, count, providers, step, provider = qint64(1000)]() mutable {
        Comission found;
        if (!table.findProfile(12, provider, false, found, QString()))
            qFatal("no profile for %lld", provider);
        provider = 1000 + (provider - 1000 + step) % qint64(count);
        if (providers > 0 && provider - 1000 >= qint64(providers) * step)
            provider = 1000;
    };
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList goals;

    // For a profiler: BENCH_ONLY=split with BENCH_PARTS=N and BENCH_CALLS=M makes only M
    // splits into N parts.
    if (qgetenv("BENCH_ONLY") == "split") {
        const CommissionRules table = rulesOf(1);
        const int parts = qEnvironmentVariableIntValue("BENCH_PARTS");
        const int calls = qEnvironmentVariableIntValue("BENCH_CALLS");
        const std::function<void()> call = splitCall(table, parts);
        benchclock::CpuTimer timer;
        for (int i = 0; i < calls; ++i)
            call();
        out << "split " << parts << " parts: " << double(timer.nsecsElapsed()) / calls / parts
            << " ns per part\n";
        return 0;
    }

    // The pack's JSON form against the bare document operations on the same text.
    const PayPack big = pack(2000, 500);
    const QByteArray utf8 = big.toJson().toUtf8();
    const Pair json = timePair(
        [&] {
            const QJsonDocument document = QJsonDocument::fromJson(utf8);
            const QVariant variant = document.toVariant();
            const QByteArray written = QJsonDocument::fromVariant(variant).toJson(QJsonDocument::Compact);
            if (written.isEmpty())
                qFatal("bare write failed");
        },
        1,
        [&] {
            PayPack back;
            if (!PayPack::parse(big.toJson(), back) || back.payments().size() != 2000)
                qFatal("pack did not read back");
        },
        1);
    out << QStringLiteral("json: pack %1 ms, bare %2 ms (%3 bytes)\n")
               .arg(json.second / 1e6, 0, 'f', 2)
               .arg(json.first / 1e6, 0, 'f', 2)
               .arg(utf8.size());
    goals << QStringLiteral("goal json: %1 (at most 2)").arg(json.ratio, 0, 'f', 2);

    // Identifier and total, per payment.
    PayPack small = pack(100, 25);
    PayPack large = pack(10000, 2500);
    const QDateTime now = QDateTime::currentDateTime();
    const Pair uid
        = timePair([&] { small.generateUid(4242, now); }, 100, [&] { large.generateUid(4242, now); }, 10000);
    bool ok = false;
    const Pair total = timePair([&] { small.totalSumm(&ok); }, 100, [&] { large.totalSumm(&ok); }, 10000);
    printPair("generateUid per payment", uid, "100", "10,000", false);
    printPair("totalSumm per payment", total, "100", "10,000", true);
    goals << QStringLiteral("goal uid per payment: %1 (at most 1.5)").arg(uid.ratio, 0, 'f', 2);

    // Gross splits, per part.
    const CommissionRules one = rulesOf(1);
    const Pair split = timePair(splitCall(one, 10), 10, splitCall(one, 1000), 1000);
    printPair("gross split per part", split, "10 parts", "1,000 parts", true);
    goals << QStringLiteral("goal split per part: %1 (at most 1.2)").arg(split.ratio, 0, 'f', 2);
    PayCalcResult thousand;
    if (!one.calculate(splitRequest(1000), thousand)
        || barePairs(thousand.parts().first(), 1000) != thousand.parts())
        qFatal("the bare split makes other parts");
    const SummComission pair = thousand.parts().first();
    const Pair bareSplit = timePair([&pair] { barePairs(pair, 1000); }, 1000, splitCall(one, 1000), 1000);
    printPair("split into 1,000 parts per part", bareSplit, "bare", "split", true);
    goals << QStringLiteral("goal split of 1000 parts: %1 (at most 1.5)").arg(bareSplit.ratio, 0, 'f', 2);

    // Profile lookups: the same 10 providers looked up among 10 and among 10,000 rules
    // (spread over the larger table), so the table's size is all that differs; then, for
    // the record, a walk over all 10,000 rules, which also pays for the memory the rules
    // take.
    const CommissionRules few = rulesOf(10);
    const CommissionRules many = rulesOf(10000);
    const Pair lookup = timePair(lookupCall(few, 10, 10, 1), 1, lookupCall(many, 10000, 10, 997), 1);
    const Pair walk = timePair(lookupCall(few, 10, 0, 7919), 1, lookupCall(many, 10000, 0, 7919), 1);
    printPair("findProfile, 10 providers", lookup, "10 rules", "10,000 rules", false);
    printPair("findProfile, every provider", walk, "10 rules", "10,000 rules", true);
    goals << QStringLiteral("goal lookup: %1 (at most 2)").arg(lookup.ratio, 0, 'f', 2);

    for (const QString& goal : goals)
        out << goal << "\n";
    return 0;
}
