// Payments from outside JSON: Payment::parse of the input, then toJson and parse again,
// and the payment's total.
// Properties: a refused text leaves the default payment; the second parse gives the first
// record as its format keeps it (ids that are not above 0 and the count chkCps below 1 are
// not written and read back as defaults, amounts without a scale are not written,
// milliseconds are not written), 64-bit ids included, and its JSON text is the first's;
// the total either fails or is the exact sum; the detail views do not crash.

#include "fixnumber.h"
#include "fuzzsupport.h"
#include "payment.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));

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
