// Payments and pay packs from outside JSON: Payment::parse and PayPack::parse of the
// input, then toJson and parse again, and the sums.
// Properties: a refused text leaves the default record; the second parse gives the first
// record as its format keeps it (ids that are not above 0 and the count chkCps below 1 are
// not written and read back as defaults, amounts without a scale are not written,
// milliseconds are not written, a pack's operations read back as their maps say), 64-bit
// ids included, and from then on the JSON text stays the same; every sum either fails
// (ok false, zero with multiplier 0) or is the exact sum; the detail views, the change
// credit and the coin and bill commission do not crash, and crediting the change twice
// changes nothing the second time.

#include "fixnumber.h"
#include "fuzzsupport.h"
#include "payment.h"
#include "paypack.h"

#include <functional>

PELMARK_USE_NAMESPACE

namespace {

using Int128 = __int128;

// The amount of a number as a fraction; multiplier 0 counts as no amount.
bool ratio(const FixNumber& n, Int128& numerator, Int128& denominator)
{
    if (n.multiplier() == 0)
        return false;
    numerator = n.value();
    denominator = n.multiplier();
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return true;
}

// Whether result is exactly a + b (an operand without a scale adds nothing; two without
// a scale add their values).
bool isExactSum(const FixNumber& a, const FixNumber& b, const FixNumber& result)
{
    if (a.multiplier() == 0 && b.multiplier() == 0)
        return result.multiplier() == 0 && Int128(result.value()) == Int128(a.value()) + b.value();
    Int128 an = 0, ad = 1, bn = 0, bd = 1, rn = 0, rd = 1;
    const bool hasA = ratio(a, an, ad);
    const bool hasB = ratio(b, bn, bd);
    if (!ratio(result, rn, rd))
        return false;
    if (!hasA) {
        an = 0;
        ad = 1;
    }
    if (!hasB) {
        bn = 0;
        bd = 1;
    }
    // rn / rd == an / ad + bn / bd; the denominators fit 32 bits, the numerators 64.
    return rn * ad * bd == (an * bd + bn * ad) * rd;
}

FixNumber keptAmount(const FixNumber& amount, const FixNumber& unset)
{
    return amount.multiplier() == 0 ? unset : amount;
}

// The payment as its JSON form keeps it.
Payment kept(const Payment& read)
{
    Payment p = read;
    const auto positive = [](qint64 id, qint64 unset) { return id > 0 ? id : unset; };
    p.setId(positive(p.id(), 0));
    p.setCn(positive(p.cn(), 0));
    p.setUid(positive(p.uid(), 0));
    p.setPackId(positive(p.packId(), -1));
    p.setParentId(positive(p.parentId(), 0));
    p.setTransactionId(positive(p.transactionId(), 0));
    p.setCycleId(positive(p.cycleId(), 0));
    p.setChkCps(p.chkCps() > 0 ? p.chkCps() : 0);
    const FixNumber unset(0, qint64(0));
    const FixNumber extraDefault(100, qint64(0));
    p.setSumm(keptAmount(p.summ(), unset));
    p.setComission(keptAmount(p.comission(), unset));
    p.setPsCom(keptAmount(p.psCom(), extraDefault));
    p.setPsBon(keptAmount(p.psBon(), extraDefault));
    p.setPdSum(keptAmount(p.pdSum(), unset), p.pdSumType());
    if (p.dateTime().isValid()) {
        QDateTime whole = p.dateTime();
        whole.setTime(QTime(whole.time().hour(), whole.time().minute(), whole.time().second()));
        p.setDateTime(whole);
    }
    return p;
}

// The same exact fold as the payment sums: amounts without a scale add nothing next to
// scaled ones and add their values when no amount has a scale. Checks the result the
// model computed for the terms (sign +1 or -1 each); the multipliers of a successful sum
// divide the largest one.
bool isExactFold(const QList<QPair<FixNumber, int>>& terms, const FixNumber& result)
{
    // No terms: a zero amount.
    if (terms.isEmpty())
        return result.value() == 0;
    qint32 largest = 0;
    for (const auto& term : terms)
        largest = qMax(largest, term.first.multiplier());
    Int128 total = 0;
    for (const auto& term : terms) {
        const FixNumber& n = term.first;
        if (largest == 0) {
            total += term.second * Int128(n.value());
            continue;
        }
        if (n.multiplier() == 0)
            continue;
        if (n.multiplier() < 0 || largest % n.multiplier() != 0)
            return false;
        total += term.second * Int128(n.value()) * (largest / n.multiplier());
    }
    if (largest == 0)
        return result.multiplier() == 0 && Int128(result.value()) == total;
    Int128 rn = 0, rd = 1;
    if (!ratio(result, rn, rd))
        return total == 0;
    return rn * largest == total * rd;
}

using Terms = QList<QPair<FixNumber, int>>;

Terms paymentTerms(const PayPack& pack, bool summs, bool comissions, int sign)
{
    Terms terms;
    for (const Payment& p : pack.payments()) {
        if (summs)
            terms << qMakePair(p.summ(), sign);
        if (comissions)
            terms << qMakePair(p.comission(), sign);
    }
    return terms;
}

bool oneCurrency(const PayPack& pack)
{
    for (const Payment& p : pack.payments()) {
        if (p.currencyId() != pack.payments().first().currencyId())
            return false;
    }
    return true;
}

// A sum either fails as a failed sum does or is the exact fold of its terms.
void checkSum(const std::function<FixNumber(bool*)>& sum, const Terms& terms, bool canSucceed)
{
    bool ok = false;
    const FixNumber result = sum(&ok);
    if (ok) {
        FUZZ_CHECK(canSucceed);
        FUZZ_CHECK(isExactFold(terms, result));
    } else {
        FUZZ_CHECK(result.multiplier() == 0 && result.value() == 0);
    }
}

void checkPackSums(const PayPack& pack)
{
    const bool single = oneCurrency(pack);
    checkSum([&](bool* ok) { return pack.summ(ok); }, paymentTerms(pack, true, false, 1), single);
    checkSum([&](bool* ok) { return pack.comission(ok); }, paymentTerms(pack, false, true, 1), single);
    checkSum([&](bool* ok) { return pack.totalSumm(ok); }, paymentTerms(pack, true, true, 1), single);

    Terms input;
    for (const PayOperation& operation : pack.payOperations())
        input << qMakePair(operation.summ(), 1);
    bool inputOk = false;
    const FixNumber inputSumm = pack.inputSumm(&inputOk);
    if (inputOk) {
        FUZZ_CHECK(single);
        // Without scaled operations the input is zero at the payments' scale.
        bool scaled = false;
        for (const auto& term : input)
            scaled = scaled || term.first.multiplier() != 0;
        if (scaled)
            FUZZ_CHECK(isExactFold(input, inputSumm));
        else
            FUZZ_CHECK(inputSumm.value() == 0);
    } else {
        FUZZ_CHECK(inputSumm.multiplier() == 0 && inputSumm.value() == 0);
    }

    bool totalOk = false;
    const FixNumber total = pack.totalSumm(&totalOk);
    bool oddOk = false;
    const FixNumber odd = pack.odd(&oddOk);
    if (oddOk) {
        FUZZ_CHECK(inputOk && totalOk);
        Terms change{qMakePair(inputSumm, 1), qMakePair(total, -1)};
        const FixNumber bcc = pack.billCoinCommission();
        if (bcc.multiplier() != 0 && bcc.value() > 0) {
            // An unscaled change takes the commission's scale first.
            change << qMakePair(FixNumber(bcc.multiplier(), qint64(0)), 1) << qMakePair(bcc, -1);
        }
        FUZZ_CHECK(isExactFold(change, odd));
    } else {
        FUZZ_CHECK(odd.multiplier() == 0 && odd.value() == 0);
    }
}

// The pack as its JSON form keeps it.
PayPack keptPack(const PayPack& read)
{
    PayPack p = read;
    p.setId(read.id() > 0 ? read.id() : 0);
    p.setUserId(read.userId() > 0 ? read.userId() : 0);
    p.setCycleId(read.cycleId() > 0 ? read.cycleId() : -1);
    p.setState(read.state() > 0 ? read.state() : 0);
    p.setSubst(read.subst() > 0 ? read.subst() : 0);
    if (read.billCoinCommission().value() <= 0 || read.billCoinCommission().multiplier() == 0)
        p.setBillCoinCommission(FixNumber(100, qint64(0)));
    if (read.sendDateTime().isValid()) {
        QDateTime whole = read.sendDateTime();
        whole.setTime(QTime(whole.time().hour(), whole.time().minute(), whole.time().second()));
        p.setSendDateTime(whole);
    }
    QList<Payment> payments;
    for (const Payment& payment : read.payments())
        payments << kept(payment);
    p.setPayments(payments, false);
    QList<PayOperation> operations;
    for (const PayOperation& operation : read.payOperations())
        operations << PayOperation::fromVariantMap(operation.toVariantMap());
    p.setPayOperations(operations);
    return p;
}

void checkPack(const QString& text)
{
    PayPack first;
    first.setName(QStringLiteral("before"));
    if (!PayPack::parse(text, first)) {
        FUZZ_CHECK(first == PayPack());
        return;
    }

    PayPack second;
    FUZZ_CHECK(PayPack::parse(first.toJson(), second));
    FUZZ_CHECK(second == keptPack(first));
    PayPack third;
    FUZZ_CHECK(PayPack::parse(second.toJson(), third));
    FUZZ_CHECK(third == second);
    FUZZ_CHECK(third.toJson() == second.toJson());

    checkPackSums(first);

    PayPack credited = first;
    if (credited.distributeOdd()) {
        const PayPack once = credited;
        FUZZ_CHECK(credited.distributeOdd());
        FUZZ_CHECK(credited == once);
    }
    PayPack charged = first;
    charged.applyBillCoinCommission();
    checkPackSums(charged);
    first.generateUid(1, QDateTime(QDate(2015, 6, 1), QTime(10, 0)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    checkPack(text);

    Payment first;
    first.setAccount(QStringLiteral("before"));
    if (!Payment::parse(text, first)) {
        FUZZ_CHECK(first == Payment());
        FUZZ_CHECK(first.account().isEmpty());
        return 0;
    }

    const QString json = first.toJson();
    Payment second;
    FUZZ_CHECK(Payment::parse(json, second));
    FUZZ_CHECK(second == kept(first));
    // From the second writing on the text stays the same.
    Payment third;
    FUZZ_CHECK(Payment::parse(second.toJson(), third));
    FUZZ_CHECK(third == second);
    FUZZ_CHECK(third.toJson() == second.toJson());
    FUZZ_CHECK(second.account() == first.account() && second.providerName() == first.providerName()
               && second.comment() == first.comment() && second.disTempSv() == first.disTempSv());
    FUZZ_CHECK(second.fingerprint() == kept(first).fingerprint());

    bool ok = false;
    const FixNumber total = first.totalSumm(&ok);
    if (ok)
        FUZZ_CHECK(isExactSum(first.summ(), first.comission(), total));
    else
        FUZZ_CHECK(total.multiplier() == 0 && total.value() == 0);

    first.detailValues();
    first.htmlDetails();
    first.printableDetails();
    return 0;
}
