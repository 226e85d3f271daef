// The box's commission table: rule and account lookups, the queries of limits and
// commission, paid-sum checks, split decisions and the calculation of payment parts, and
// the coins and bills a pay pack accepts with their commission.

#include "commissionrules.h"
#include "paymentmodeltest.h"
#include "paypack.h"

#include <functional>
#include <limits>

// Builds small commission tables in memory and compares their answers with expected values written
// out by hand. The helpers in the unnamed namespace make profiles, rules, split limits, requests
// and cash items. A test puts them into a table and queries it, and the text helpers turn lists of
// parts or items into strings that are compared whole. Tests share no state, so they can run in
// any order. Many seed an output argument with a marker before the call, which shows whether the
// call replaced it, cleared it or left it alone.
PELMARK_USE_NAMESPACE
using namespace PaymentModelTest;

// QtTest carries column values in a QVariant, so each of these types has to be a known metatype.
// The declarations must stand at global scope, which is why the names are spelled with the
// library's namespace prefix in spite of the using directives above.
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(CommissionRules))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(Comission))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(SplitLimits))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(CoinBillItem))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(PayOperation))

namespace {

// A condition from bottom to top (minor units at multiplier 100) with a fixed
// commission and a percent in hundredths of a per cent.
ComissionCondition range(qint64 bottom, qint64 top, qint64 fix, qint64 percent = 0)
{
    // All four values go through amount(), so the percent has two decimals too: 150 would mean
    // 1.50 per cent.
    ComissionCondition c;
    c.setSummRangeBottom(amount(bottom));
    c.setSummRangeTop(amount(top));
    c.setFixCommiss(amount(fix));
    c.setPercent(amount(percent));
    return c;
}

// The defaults give a profile with no flags and a largest sum of 0. Flags the tests pass: 0x4
// takes the box's split limits in place of the profile's own, 0x20, 0x40 and 0x80 admit kinds of
// paid sums, and 0x100 and 0x300 select a calculation type.
Comission profile(qint64 id, const QList<ComissionCondition>& ranges, int flags = 0, qint64 maxSumm = 0)
{
    Comission p;
    p.setId(id);
    p.setFlags(flags);
    p.setItems(ranges);
    p.setMaxSumm(amount(maxSumm));
    return p;
}

// A valid profile of one range 1 to 10000 with a fixed commission.
Comission simple(qint64 id, qint64 fix = 100)
{
    return profile(id, {range(1, 10000, fix)});
}

// A provider or group id of 0 leaves that side open: rule(0, 10, p) is for provider 10, rule(20,
// 0, p) for group 20 and rule(0, 0, p) for the whole box. The rule borrows the id of its profile,
// so a test needs one number to recognise both.
CommissionRule rule(qint64 groupId, qint64 providerId, const Comission& p, bool denied = false)
{
    CommissionRule r;
    r.setId(p.id());
    r.setProviderGroupId(groupId);
    r.setProviderId(providerId);
    r.setProfile(p);
    r.setDenied(denied);
    return r;
}

// With providerId 0 the rule holds for the account whichever provider is paid. The comment is the
// text that payAllowed() and calculate() hand to the caller.
AccountComission accountRule(const QString& account, qint64 providerId, const Comission& p, bool blocked,
                             const QString& comment = QString())
{
    AccountComission a;
    a.setId(p.id());
    a.setAccount(account);
    a.setProviderId(providerId);
    a.setComission(p);
    a.setBlocked(blocked);
    a.setComment(comment);
    return a;
}

// Without further arguments the table has a default profile that is not valid, so lookups cannot
// fall back to it, and no account rules. Split limits are not set here; tests that need them call
// setSplitLimits() afterwards.
CommissionRules table(const QList<CommissionRule>& rules, const Comission& defaultProfile = Comission(),
                      const QList<AccountComission>& accounts = {})
{
    CommissionRules t;
    t.setId(1);
    t.setRules(rules);
    t.setDefaultProfile(defaultProfile);
    AccountComissionSet set;
    set.setComissions(accounts);
    t.setAccountCommissions(set);
    return t;
}

// Argument order matters, as all three sums have the same type: the limit of one payment, then the
// limit of the whole sum, then the limit of a part. The id of 1 is set along with them because
// default-made limits are expected to count as not valid.
SplitLimits limits(qint64 maxPaySumm, qint64 maxSumm, qint64 maxPartSumm, bool divide = true)
{
    SplitLimits l;
    l.setId(1);
    l.setMaxPaySumm(amount(maxPaySumm));
    l.setMaxSumm(amount(maxSumm));
    l.setMaxPartSumm(amount(maxPartSumm));
    l.setDivide(divide);
    return l;
}

// Provider 10 in group 20 is fixed here, so tables for these requests carry a rule for provider
// 10. The divide flag is left alone; tests that want parts set it themselves.
PayCalcRequest request(qint64 summ, bool gross, qint64 partSumm = 0)
{
    PayCalcRequest r;
    r.setProviderId(10);
    r.setProviderGroupId(20);
    r.setSumm(amount(summ));
    r.setSummIncludesComission(gross);
    r.setPartSumm(amount(partSumm));
    return r;
}

// "credited+commission" of every part.
QString partsText(const QVector<SummComission>& parts)
{
    // Raw values are printed without their scale, so this suits parts that share the multiplier of
    // 100. For example, 99.00 credited with 1.00 commission reads "9900+100".
    QStringList texts;
    for (const SummComission& part : parts)
        texts << QStringLiteral("%1+%2").arg(part.summ().value()).arg(part.comission().value());
    return texts.join(QLatin1Char(' '));
}

// An empty account means that no account rule is looked for. Tests that need a paid sum add it to
// the returned payment.
Payment paymentTo(qint64 providerId, qint64 groupId, const QString& account = QString())
{
    Payment p;
    p.setProviderId(providerId);
    p.setProviderGroupId(groupId);
    p.setAccount(account);
    p.setCurrencyId(643);
    return p;
}

// The fixed commission is per piece: the commission tests multiply it by the count of the
// operation.
CoinBillItem item(qint64 denomination, bool coin, bool allowed, qint64 fix)
{
    CoinBillItem i;
    i.setDenomination(amount(denomination));
    i.setCoin(coin);
    i.setAllowed(allowed);
    i.setFixCommiss(amount(fix));
    return i;
}

// The items are laid over a simple profile because a lookup passes over a profile that is not
// valid, and the items would then not be reached.
Comission withItems(qint64 id, const QList<CoinBillItem>& items)
{
    Comission p = simple(id);
    CoinBillItems set;
    for (const CoinBillItem& i : items)
        set.insert(i);
    p.setCoinBillItems(set);
    return p;
}

// In these tests type 1 stands for bills, 2 for coins and 3 for a card. The nominal is always at
// multiplier 100; rows that need another scale pass 0 and set the nominal afterwards.
PayOperation pieces(int type, qint64 nominal, int count)
{
    PayOperation o;
    o.setPayTp(type);
    o.setNominal(amount(nominal));
    o.setCount(count);
    return o;
}

// Gives for example "coin 500:5, bill 100 refused:0". The order is that of items(), not of
// insertion: the expected strings have coins before bills and smaller denominations first.
QString itemsText(const CoinBillItems& items)
{
    QStringList texts;
    for (const CoinBillItem& i : items.items())
        texts << QStringLiteral("%1%2%3:%4")
                     .arg(i.isCoin() ? QStringLiteral("coin ") : QStringLiteral("bill "))
                     .arg(i.denomination().value())
                     .arg(i.allowed() ? QString() : QStringLiteral(" refused"))
                     .arg(i.fixCommiss().value());
    return texts.join(QStringLiteral(", "));
}

}  // namespace

// QtTest runs the private slots as tests. A slot named like a test with "_data" added fills the
// table of rows, and the test then runs once for each row, so both must agree on column names and
// types.
class TestCommissionRules : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void allowed_data();
    void allowed();
    void changeFlagLookup();
    void queries_data();
    void queries();
    void rangesAndCalcType();
    void payAllowedWithAccount();
    void pdSumAllowed_data();
    void pdSumAllowed();
    void prepareSplit_data();
    void prepareSplit();
    void calculate_data();
    void calculate();
    void partLimit();
    void failureKeepsResult();
    void accountText();
    void partTotals();
    void equality();

    void coinBillItems_data();
    void coinBillItems();
    void acceptedCoinsAndBills();
    void coinBillCommission_data();
    void coinBillCommission();
    void coinBillWithoutProfile();
};

// The row holds two answers: that of the lenient lookup, which may end at the default profile, and
// that of the strict one, which may not. An id of -1 stands for a failed lookup.
void TestCommissionRules::lookups_data()
{
    QTest::addColumn<CommissionRules>("rules");
    QTest::addColumn<qint64>("groupId");
    QTest::addColumn<qint64>("providerId");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("profileId");
    QTest::addColumn<bool>("strictFound");
    QTest::addColumn<qint64>("strictProfileId");

    const Comission group = simple(2);
    // Both rules name provider 10 with valid profiles, and the one later in the list wins, so the
    // order passed to setRules() has meaning.
    QTest::newRow("later rule of a provider")
        << table({rule(0, 10, simple(3)), rule(0, 10, simple(4))}) << qint64(20) << qint64(10) << QString()
        << true << qint64(4) << true << qint64(4);
    // A denial ends the search. The group's valid profile 2 must not be used, or a denied provider
    // could still be paid through its group.
    QTest::newRow("denied provider over a valid group")
        << table({rule(20, 0, group), rule(0, 10, simple(5), true)}) << qint64(20) << qint64(10) << QString()
        << false << qint64(-1) << false << qint64(-1);
    // Unlike a denial, a profile that is not valid is treated as if the rule were absent, so the
    // search goes on to profile 2 of group 20.
    QTest::newRow("provider rule without a valid profile falls to the group")
        << table({rule(20, 0, group), rule(0, 10, Comission())}) << qint64(20) << qint64(10) << QString()
        << true << qint64(2) << true << qint64(2);
    QTest::newRow("group rule") << table({rule(20, 0, group)}) << qint64(20) << qint64(11) << QString()
                                << true << qint64(2) << true << qint64(2);
    // Group 21 has no rule, so the rule with both ids 0 answers. It counts as a real rule: the
    // strict lookup finds it as well, unlike the default profile in the next row.
    QTest::newRow("box-wide rule for another group")
        << table({rule(20, 0, group), rule(0, 0, simple(6))}) << qint64(21) << qint64(11) << QString() << true
        << qint64(6) << true << qint64(6);
    QTest::newRow("default profile") << table({rule(20, 0, group)}, simple(7)) << qint64(21) << qint64(11)
                                     << QString() << true << qint64(7) << false << qint64(-1);
    QTest::newRow("nothing") << table({rule(20, 0, group)}) << qint64(21) << qint64(11) << QString() << false
                             << qint64(-1) << false << qint64(-1);
    // The rule names provider 12 and group 30, yet provider 99 of group 30 gets it. A match on the
    // group is enough, even if the rule also names another provider.
    QTest::newRow("rule of both a provider and a group")
        << table({rule(30, 12, simple(8))}) << qint64(30) << qint64(99) << QString() << true << qint64(8)
        << true << qint64(8);
    // The block wins over everything else: neither rule 3 of the provider nor default profile 7 is
    // used for this account.
    QTest::newRow("blocked account rule")
        << table({rule(0, 10, simple(3))}, simple(7),
                 {accountRule(QStringLiteral("916"), 10, simple(9), true)})
        << qint64(20) << qint64(10) << "916" << false << qint64(-1) << false << qint64(-1);
    // The account rule has provider 0, so it also covers provider 10 and puts profile 9 in place
    // of 3. The strict lookup honours account rules too.
    QTest::newRow("account rule replaces the profile")
        << table({rule(0, 10, simple(3))}, Comission(),
                 {accountRule(QStringLiteral("916"), 0, simple(9), false)})
        << qint64(20) << qint64(10) << "916" << true << qint64(9) << true << qint64(9);
    // Account rules are matched by account first, so 917 sees the table as if the rule for 916
    // were not there.
    QTest::newRow("account rule of another account")
        << table({rule(0, 10, simple(3))}, Comission(),
                 {accountRule(QStringLiteral("916"), 0, simple(9), false)})
        << qint64(20) << qint64(10) << "917" << true << qint64(3) << true << qint64(3);
}

void TestCommissionRules::lookups()
{
    QFETCH(CommissionRules, rules);
    QFETCH(qint64, groupId);
    QFETCH(qint64, providerId);
    QFETCH(QString, account);
    QFETCH(bool, found);
    QFETCH(qint64, profileId);
    QFETCH(bool, strictFound);
    QFETCH(qint64, strictProfileId);

    // Each lookup gets a fresh profile, so an id left by one call cannot make the next comparison
    // pass.
    Comission p;
    QCOMPARE(rules.profileFor(groupId, providerId, p, account), found);
    if (found || profileId == -1)
        QCOMPARE(p.id(), profileId);
    Comission strict;
    QCOMPARE(rules.profileForStrict(groupId, providerId, strict, account), strictFound);
    if (strictFound || strictProfileId == -1)
        QCOMPARE(strict.id(), strictProfileId);
    // With the change flag off, findProfile() must agree with the lenient lookup, both in its
    // result and in the profile it hands out.
    Comission viaFind;
    QCOMPARE(rules.findProfile(groupId, providerId, false, viaFind, account), found);
    QCOMPARE(viaFind.id(), p.id());
}

// These two queries answer from the rules alone and differ from a profile lookup: a default
// profile permits nothing here.
void TestCommissionRules::allowed_data()
{
    QTest::addColumn<CommissionRules>("rules");
    QTest::addColumn<qint64>("groupId");
    QTest::addColumn<qint64>("providerId");
    QTest::addColumn<bool>("groupAllowed");
    QTest::addColumn<bool>("providerAllowed");

    QTest::newRow("denied provider") << table({rule(20, 0, simple(2)), rule(0, 10, simple(5), true)})
                                     << qint64(20) << qint64(10) << true << false;
    // The group's own denial comes before the box-wide rule, so rule 6 does not open group 20
    // again, and provider 10 without a rule inherits the refusal.
    QTest::newRow("denied group") << table({rule(20, 0, simple(2), true), rule(0, 0, simple(6))})
                                  << qint64(20) << qint64(10) << false << false;
    // The provider's own rule is looked at before the group's, so provider 10 stays open although
    // its group is closed.
    QTest::newRow("provider allowed in a denied group")
        << table({rule(20, 0, simple(2), true), rule(0, 10, simple(5))}) << qint64(20) << qint64(10) << false
        << true;
    QTest::newRow("group without a rule, box-wide rule")
        << table({rule(20, 0, simple(2)), rule(0, 0, simple(6))}) << qint64(21) << qint64(11) << true << true;
    // Default profile 7 would satisfy the lenient lookup for the same ids, but it does not count
    // as permission.
    QTest::newRow("group without a rule, no box-wide rule")
        << table({rule(20, 0, simple(2))}, simple(7)) << qint64(21) << qint64(11) << false << false;
    // A denied rule with both ids 0 does not allow groups that have no rule, so the answer is the
    // same as without it.
    QTest::newRow("a denied rule of neither is not box-wide")
        << table({rule(0, 0, simple(6), true)}) << qint64(21) << qint64(11) << false << false;
}

void TestCommissionRules::allowed()
{
    QFETCH(CommissionRules, rules);
    QFETCH(qint64, groupId);
    QFETCH(qint64, providerId);
    QFETCH(bool, groupAllowed);
    QFETCH(bool, providerAllowed);

    QCOMPARE(rules.groupAllowed(groupId), groupAllowed);
    QCOMPARE(rules.providerAllowed(providerId, groupId), providerAllowed);
}

void TestCommissionRules::changeFlagLookup()
{
    // The change flag tries the strict lookup first: without a rule of its own the
    // provider finds the default profile only through the lenient lookup.
    const CommissionRules rules = table({rule(20, 0, simple(2))}, simple(7));
    Comission p;
    QVERIFY(rules.findProfile(21, 11, true, p, QString()));
    QCOMPARE(p.id(), qint64(7));
    // Group 20 has a rule, so the strict lookup succeeds and default profile 7 is not reached.
    QVERIFY(rules.findProfile(20, 11, true, p, QString()));
    QCOMPARE(p.id(), qint64(2));
}

// Each row checks three sums that depend on each other: the largest sum to accept, the size of one
// part and the largest single payment. When splitting is not allowed the part size is 0 and the
// other two are equal.
void TestCommissionRules::queries_data()
{
    QTest::addColumn<Comission>("found");
    QTest::addColumn<SplitLimits>("splitLimits");
    QTest::addColumn<bool>("splitAllowed");
    QTest::addColumn<qint64>("maxSumm");
    QTest::addColumn<qint64>("partSumm");
    QTest::addColumn<qint64>("maxPaySumm");

    // The top of the last range, 10000, limits one payment, and the largest sum of 50000 lies
    // above it, so this profile can be split into parts. In the third profile 5000 is below 10000,
    // which rules splitting out.
    const Comission own = profile(3, {range(1, 10000, 100)}, 0, 50000);
    const Comission shared = profile(3, {range(1, 10000, 100)}, 0x4, 50000);
    const Comission small = profile(3, {range(1, 10000, 100)}, 0, 5000);
    QTest::newRow("own limits") << own << limits(8000, 40000, 3000) << true << qint64(50000) << qint64(10000)
                                << qint64(10000);
    // Flag 0x4 swaps in the box's numbers: 40000 in place of 50000 for the whole, 8000 for one
    // payment and 3000 for a part.
    QTest::newRow("box limits") << shared << limits(8000, 40000, 3000) << true << qint64(40000)
                                << qint64(3000) << qint64(8000);
    // A part is itself a payment, so its size is the smaller of the two limits: of 3000 and 2000
    // it takes 2000.
    QTest::newRow("box part cap is the pay limit")
        << shared << limits(2000, 40000, 3000) << true << qint64(40000) << qint64(2000) << qint64(2000);
    // With dividing switched off the box's limits drop out altogether: both maximums return to
    // 10000, the top of the profile's range, and not to the box's 8000.
    QTest::newRow("box limits without splitting")
        << shared << limits(8000, 40000, 3000, false) << false << qint64(10000) << qint64(0) << qint64(10000);
    QTest::newRow("box limits not valid")
        << shared << SplitLimits() << false << qint64(10000) << qint64(0) << qint64(10000);
    QTest::newRow("no split") << small << limits(8000, 40000, 3000) << false << qint64(10000) << qint64(0)
                              << qint64(10000);
    // The rule is there but its profile is not valid and nothing else matches, so all sums are 0.
    QTest::newRow("no profile") << Comission() << limits(8000, 40000, 3000) << false << qint64(0) << qint64(0)
                                << qint64(0);
}

void TestCommissionRules::queries()
{
    QFETCH(Comission, found);
    QFETCH(SplitLimits, splitLimits);
    QFETCH(bool, splitAllowed);
    QFETCH(qint64, maxSumm);
    QFETCH(qint64, partSumm);
    QFETCH(qint64, maxPaySumm);

    CommissionRules rules = table({rule(0, 10, found)});
    rules.setSplitLimits(splitLimits);
    QCOMPARE(rules.splitAllowed(20, 10, false, QString()), splitAllowed);
    QVERIFY2(same(rules.maxSummFor(20, 10, false, QString()), amount(maxSumm)),
             QTest::toString(rules.maxSummFor(20, 10, false, QString())));
    QVERIFY2(same(rules.partSummFor(20, 10, false, QString()), amount(partSumm)),
             QTest::toString(rules.partSummFor(20, 10, false, QString())));
    QVERIFY2(same(rules.maxPaySummFor(20, 10, false, QString()), amount(maxPaySumm)),
             QTest::toString(rules.maxPaySummFor(20, 10, false, QString())));
}

void TestCommissionRules::rangesAndCalcType()
{
    // Bit 0x100 alone gives type 1, and together with 0x200 it gives type 2. A profile without
    // these bits and a provider without any profile both give 0.
    const QList<ComissionCondition> ranges{range(1, 5000, 50), range(5001, 10000, 100)};
    const CommissionRules rules = table({rule(0, 10, profile(3, ranges, 0x100)),
                                         rule(0, 11, profile(4, ranges, 0x300)), rule(0, 12, simple(5))});
    QCOMPARE(rules.calcTypeFor(20, 10, false, QString()), 1);
    QCOMPARE(rules.calcTypeFor(20, 11, false, QString()), 2);
    QCOMPARE(rules.calcTypeFor(20, 12, false, QString()), 0);
    QCOMPARE(rules.calcTypeFor(21, 13, false, QString()), 0);

    // The list starts with a range that must not survive: success replaces the content, and
    // failure empties it instead of leaving the ranges of an earlier call.
    QList<ComissionCondition> out{range(1, 2, 3)};
    QVERIFY(rules.commissionRanges(20, 10, false, out, QString()));
    QVERIFY(out == ranges);
    QVERIFY(!rules.commissionRanges(21, 13, false, out, QString()));
    QVERIFY(out.isEmpty());
}

void TestCommissionRules::payAllowedWithAccount()
{
    // An id of 0 makes the profile not valid while its range stays in order, so the refusal below
    // comes from the id.
    Comission invalid = simple(9);
    invalid.setId(0);
    const CommissionRules rules
        = table({rule(0, 10, simple(3))}, Comission(),
                {accountRule(QStringLiteral("blocked"), 10, simple(8), true, QStringLiteral("no")),
                 accountRule(QStringLiteral("invalid"), 10, invalid, false, QStringLiteral("bad")),
                 accountRule(QStringLiteral("own"), 10, simple(7), false, QStringLiteral("yes"))});
    // The marker shows when the text is written. A matching account rule overwrites it, whether
    // the payment is allowed or not; without a matching rule it stays.
    QString text = QStringLiteral("kept");
    QVERIFY(!rules.payAllowed(20, 10, false, QStringLiteral("blocked"), text));
    QCOMPARE(text, QStringLiteral("no"));
    // An account rule whose profile is not valid refuses the payment. It does not fall back to the
    // provider's valid rule 3, as a provider rule would fall back to its group.
    QVERIFY(!rules.payAllowed(20, 10, false, QStringLiteral("invalid"), text));
    QCOMPARE(text, QStringLiteral("bad"));
    QVERIFY(rules.payAllowed(20, 10, false, QStringLiteral("own"), text));
    QCOMPARE(text, QStringLiteral("yes"));
    text = QStringLiteral("kept");
    QVERIFY(rules.payAllowed(20, 10, false, QStringLiteral("other"), text));
    QVERIFY(rules.payAllowed(20, 10, false, QString(), text));
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(rules.payAllowed(20, 10, false));
    QVERIFY(!rules.payAllowed(21, 11, false));
    // The rule for "own" is bound to provider 10, so for provider 11 it neither allows the payment
    // nor writes its text.
    QVERIFY(!rules.payAllowed(21, 11, false, QStringLiteral("own"), text));
    QCOMPARE(text, QStringLiteral("kept"));
}

// Types 0 and 4 need no rule at all. Types 1, 2 and 3 each need their own flag on the profile:
// 0x20, 0x40 and 0x80.
void TestCommissionRules::pdSumAllowed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("hasRule");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("type 4 without any rule") << 4 << 0 << false << true;
    QTest::newRow("type 0 without any rule") << 0 << 0 << false << true;
    QTest::newRow("type 1 with 0x20") << 1 << 0x20 << true << true;
    QTest::newRow("type 1 with 0x40") << 1 << 0x40 << true << false;
    QTest::newRow("type 2 with 0x40") << 2 << 0x40 << true << true;
    QTest::newRow("type 3 with 0x80") << 3 << 0x80 << true << true;
    QTest::newRow("type 3 with 0x20") << 3 << 0x20 << true << false;
    // 0xE0 is 0x20, 0x40 and 0x80 together, so the refusal shows that type 5 has no flag among
    // them.
    QTest::newRow("type 5 with every flag") << 5 << 0xE0 << true << false;
    // The flags of this row go unused, because the table is empty when hasRule is false.
    QTest::newRow("type 1 without a rule") << 1 << 0x20 << false << false;
}

void TestCommissionRules::pdSumAllowed()
{
    QFETCH(int, type);
    QFETCH(int, flags);
    QFETCH(bool, hasRule);
    QFETCH(bool, allowed);

    // The table has no default profile, so in rows without a rule the lookup has nothing to find.
    const CommissionRules rules
        = hasRule ? table({rule(0, 10, profile(3, {range(1, 10000, 100)}, flags))}) : table({});
    Payment payment = paymentTo(10, 20);
    payment.setPdSum(amount(100), type);
    QCOMPARE(rules.pdSumAllowed(payment), allowed);
}

// What the payer hands over decides whether to split. A gross sum is compared with the payment
// limit as it is; a net sum first has its commission added. The limit is 20000 for the profile's
// own limits and 15000 for the box's.
void TestCommissionRules::prepareSplit_data()
{
    QTest::addColumn<Comission>("found");
    QTest::addColumn<SplitLimits>("splitLimits");
    QTest::addColumn<FixNumber>("summ");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<qint64>("wished");
    QTest::addColumn<bool>("divide");
    QTest::addColumn<qint64>("partSumm");

    const Comission own = profile(3, {range(1, 10000, 100), range(10001, 20000, 200)}, 0, 50000);
    const Comission shared = profile(3, {range(1, 10000, 100), range(10001, 20000, 200)}, 0x4, 50000);
    const Comission small = profile(3, {range(1, 10000, 100)}, 0, 5000);
    const SplitLimits box = limits(15000, 40000, 5000);
    QTest::newRow("gross above the own limit")
        << own << box << amount(25000) << true << qint64(0) << true << qint64(20000);
    // The limit itself still fits into one payment, so the comparison has to be strict.
    QTest::newRow("gross at the own limit")
        << own << box << amount(20000) << true << qint64(0) << false << qint64(0);
    // A wished part size is used as long as it does not exceed the cap, here 4000 against 20000; a
    // wish of 0 takes the cap.
    QTest::newRow("wished part below the cap")
        << own << box << amount(25000) << true << qint64(4000) << true << qint64(4000);
    QTest::newRow("wished part at the cap")
        << own << box << amount(25000) << true << qint64(20000) << true << qint64(20000);
    QTest::newRow("net above the limit")
        << own << box << amount(20001) << false << qint64(0) << true << qint64(20000);
    // 19700 plus the 200 of the second range is 19900, which still fits under 20000.
    QTest::newRow("net with its commission within")
        << own << box << amount(19700) << false << qint64(0) << false << qint64(0);
    // 19850 alone is below 20000, but with the 200 charged at the cap it comes to 20050 and has to
    // be split.
    QTest::newRow("net without a commission, the cap's")
        << own << box << amount(19850) << false << qint64(0) << true << qint64(20000);
    // 14850 plus 200 is 15050, above the box's 15000 for one payment. The parts then take the
    // box's part size, 5000, not the payment limit.
    QTest::newRow("net with its commission above the box limit")
        << shared << box << amount(14850) << false << qint64(0) << true << qint64(5000);
    QTest::newRow("net with its commission within the box limit")
        << shared << box << amount(14700) << false << qint64(0) << false << qint64(0);
    // 148500 at multiplier 1000 is the same money as 14850 at 100. With 200 at 100 added it is
    // 150500 at 1000, or 150.50, so the result must match the row at the usual scale.
    QTest::newRow("net at another scale, commission added exactly")
        << shared << box << amount(148500, 1000) << false << qint64(0) << true << qint64(5000);
    QTest::newRow("box limits without splitting") << shared << limits(15000, 40000, 5000, false)
                                                  << amount(25000) << true << qint64(0) << false << qint64(0);
    QTest::newRow("no split") << small << box << amount(25000) << true << qint64(0) << false << qint64(0);
    QTest::newRow("no profile") << Comission() << box << amount(25000) << true << qint64(0) << false
                                << qint64(0);
}

void TestCommissionRules::prepareSplit()
{
    QFETCH(Comission, found);
    QFETCH(SplitLimits, splitLimits);
    QFETCH(FixNumber, summ);
    QFETCH(bool, gross);
    QFETCH(qint64, wished);
    QFETCH(bool, divide);
    QFETCH(qint64, partSumm);

    CommissionRules rules = table({rule(0, 10, found)});
    rules.setSplitLimits(splitLimits);
    // The sum is set separately because the column is a FixNumber that may have another scale,
    // while request() takes minor units at 100.
    PayCalcRequest r = request(0, gross, wished);
    r.setSumm(summ);
    // The flag starts as the opposite of the expected answer, so the test fails if prepareSplit()
    // returns the right value but does not store it in the request.
    r.setDivide(!divide);
    QCOMPARE(rules.prepareSplit(r), divide);
    QCOMPARE(r.divide(), divide);
    QCOMPARE(r.partSumm().value(), partSumm);
}

// A gross sum is cut into parts that include their commission, while a net sum is used up by what
// each part credits. A row with empty expected parts is a failure that must hand out none.
void TestCommissionRules::calculate_data()
{
    QTest::addColumn<Comission>("found");
    QTest::addColumn<SplitLimits>("splitLimits");
    QTest::addColumn<qint64>("summ");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<bool>("divide");
    QTest::addColumn<qint64>("wished");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("parts");

    const Comission own = profile(1, {range(1, 10000, 100)}, 0, 50000);
    const SplitLimits none;
    // The sum is cut into 10000, 10000 and 5000, and 100 is taken out of each, so the three parts
    // credit 24700.
    QTest::newRow("gross 25000 by 10000")
        << own << none << qint64(25000) << true << true << qint64(0) << true << "9900+100 9900+100 4900+100";
    // The remainder of 3000 is below the lowest range, 4000. The last full part gives up 5000 of
    // its 10000, which leaves gross parts of 10000, 5000 and 8000, still 23000 in all.
    QTest::newRow("gross remainder 3000 borrows")
        << profile(2, {range(4000, 10000, 100)}, 0, 50000) << none << qint64(23000) << true << true
        << qint64(0) << true << "9900+100 4900+100 7900+100";
    // Here the last full part can spare less, as it must not fall under 7500: it gives 2500, and
    // the remainder grows from 7000 to 9500. The part of 7500 credits 7400, so for gross sums the
    // range is matched with the commission included.
    QTest::newRow("gross remainder 7000 borrows")
        << profile(3, {range(7500, 10000, 100)}, 0, 50000) << none << qint64(27000) << true << true
        << qint64(0) << true << "9900+100 7400+100 9400+100";
    // A part size without a commission of its own: fine when no part keeps that size.
    const Comission gap = profile(8, {range(4000, 9000, 100), range(10001, 20000, 100)}, 0, 50000);
    // 13000 is one full part and 3000. The full part lends, giving 5000 and 8000, both inside the
    // first range, so no commission for 10000 is ever needed.
    QTest::newRow("gross, the only full part lends")
        << gap << none << qint64(13000) << true << true << qint64(10000) << true << "4900+100 7900+100";
    // With 23000 one of the two full parts keeps its 10000, which lies between the ranges 4000 to
    // 9000 and 10001 to 20000, so the whole calculation fails.
    QTest::newRow("gross, a full part without a commission")
        << gap << none << qint64(23000) << true << true << qint64(10000) << false << "";
    // After one full part 10001 is left for two parts, and it cannot give both of them the 9999
    // that the range asks for.
    QTest::newRow("gross, borrowed part without a commission")
        << profile(4, {range(9999, 10000, 100)}, 0, 50000) << none << qint64(20001) << true << true
        << qint64(0) << false << "";
    // Each full part credits 9900, so two of them cover 19800 and the last credits 5200. The payer
    // hands over 25300.
    QTest::newRow("net 25000 by 10000")
        << own << none << qint64(25000) << false << true << qint64(0) << true << "9900+100 9900+100 5200+100";
    // The fixed commission equals the part of 10000, so a part would credit nothing and the net
    // sum would never be used up. The calculation must fail rather than loop.
    QTest::newRow("net, part eaten by its commission")
        << profile(5, {range(1, 10000, 10000)}, 0, 50000) << none << qint64(25000) << false << true
        << qint64(0) << false << "";
    QTest::newRow("gross, not split")
        << own << none << qint64(5000) << true << false << qint64(0) << true << "4900+100";
    QTest::newRow("net, not split") << own << none << qint64(5000) << false << false << qint64(0) << true
                                    << "5000+100";
    // The one failure in this table that still hands out a part: 50 less 100 is -50, and the
    // caller sees the figures along with the refusal.
    QTest::newRow("gross below its commission")
        << own << none << qint64(50) << true << false << qint64(0) << false << "-50+100";
    // The box's payment limit of 0 caps the part size at 0 although 5000 is given for a part, and
    // a sum cannot be divided by that.
    QTest::newRow("no part size") << profile(6, {range(1, 10000, 100)}, 0x4, 50000) << limits(0, 40000, 5000)
                                  << qint64(25000) << true << true << qint64(0) << false << "";
    // The profile's largest sum of 5000 is below the range top of 10000, so it permits no
    // splitting; the divide flag in the request does not override this.
    QTest::newRow("split not allowed") << profile(7, {range(1, 10000, 100)}, 0, 5000) << none << qint64(25000)
                                       << true << true << qint64(0) << false << "";
}

void TestCommissionRules::calculate()
{
    QFETCH(Comission, found);
    QFETCH(SplitLimits, splitLimits);
    QFETCH(qint64, summ);
    QFETCH(bool, gross);
    QFETCH(bool, divide);
    QFETCH(qint64, wished);
    QFETCH(bool, result);
    QFETCH(QString, parts);

    CommissionRules rules = table({rule(0, 10, found)});
    rules.setSplitLimits(splitLimits);
    PayCalcRequest r = request(summ, gross, wished);
    r.setDivide(divide);
    PayCalcResult out;
    QCOMPARE(rules.calculate(r, out), result);
    QCOMPARE(partsText(out.parts()), parts);
    // Calls that hand out parts also store the request they were made for. Where no parts are
    // expected, the request is left unchecked.
    if (!parts.isEmpty())
        QVERIFY(out.request() == r);
}

void TestCommissionRules::partLimit()
{
    // Parts of 10 with no commission: 1,000 of them are the most.
    CommissionRules rules = table({rule(0, 10, profile(1, {range(1, 10000, 0)}, 0, 50000))});
    // Without commission, gross and net parts both use up 10 each, so 10000 gives exactly 1,000
    // parts either way. One unit more needs another part and must fail.
    PayCalcResult out;
    for (bool gross : {true, false}) {
        PayCalcRequest r = request(10000, gross, 10);
        r.setDivide(true);
        QVERIFY(rules.calculate(r, out));
        QCOMPARE(out.parts().size(), CommissionRules::kMaxParts);
        r.setSumm(amount(10001));
        QVERIFY(!rules.calculate(r, out));
    }
}

void TestCommissionRules::failureKeepsResult()
{
    // The fixed commission swallows a whole part of 10000, so the net calculation below fails only
    // after a profile has been found and splitting has begun.
    const CommissionRules rules = table({rule(0, 10, profile(5, {range(1, 10000, 10000)}, 0, 50000))});
    PayCalcResult out;
    // Parts and request are filled with values the calculation could not produce, so any write on
    // failure would show.
    out.setParts({SummComission(amount(1), amount(2))});
    out.setRequest(request(77, true));
    PayCalcRequest r = request(25000, false);
    r.setDivide(true);
    QVERIFY(!rules.calculate(r, out));
    QCOMPARE(partsText(out.parts()), QStringLiteral("1+2"));
    QVERIFY(out.request() == request(77, true));

    // A group id of 0 makes the request itself not valid. This is a different way to fail than
    // above, and it must leave the earlier result alone as well.
    PayCalcRequest invalid = request(100, true);
    invalid.setProviderGroupId(0);
    QVERIFY(!rules.calculate(invalid, out));
    QCOMPARE(partsText(out.parts()), QStringLiteral("1+2"));
}

void TestCommissionRules::accountText()
{
    const CommissionRules rules
        = table({rule(0, 10, simple(3))}, Comission(),
                {accountRule(QStringLiteral("916"), 10, simple(8), true, QStringLiteral("A"))});
    PayCalcRequest r = request(5000, true);
    r.setAccount(QStringLiteral("916"));
    PayCalcResult out;
    // The blocked rule refuses the payment, and its text is handed over all the same.
    QVERIFY(!rules.calculate(r, out));
    QCOMPARE(out.text(), QStringLiteral("A"));
    QVERIFY(!out.hasParts());

    // The account rule does not match 917, so provider rule 3 applies. A new result is used,
    // because text left from the refusal would hide whether this call writes any.
    r.setAccount(QStringLiteral("917"));
    PayCalcResult other;
    QVERIFY(rules.calculate(r, other));
    QCOMPARE(other.text(), QString());
    QVERIFY(other.hasParts());
}

void TestCommissionRules::partTotals()
{
    // No parts is a valid case and gives two zeros, not a failure.
    bool ok = false;
    SummComission total = PayCalcResult::total({}, &ok);
    QVERIFY(ok);
    QVERIFY(same(total.summ(), amount(0)) && same(total.comission(), amount(0)));

    // The scales differ on purpose. 99.00 and 49.000 make 148.000, kept at the finer multiplier of
    // 1000; the commissions 1.00 and 1 make 2.00 at multiplier 100.
    total = PayCalcResult::total(
        {SummComission(amount(9900), amount(100)), SummComission(amount(49000, 1000), amount(1, 1))}, &ok);
    QVERIFY(ok);
    QVERIFY2(same(total.summ(), amount(148000, 1000)), QTest::toString(total.summ()));
    QVERIFY2(same(total.comission(), amount(200)), QTest::toString(total.comission()));

    // Multipliers 100 and 30 are not multiples of each other, so neither sum can be carried over
    // to the other's scale exactly, and the flag must turn false.
    PayCalcResult::total({SummComission(amount(1), amount(1)), SummComission(amount(1, 30), amount(1))}, &ok);
    QVERIFY(!ok);
}

void TestCommissionRules::equality()
{
    CommissionRules a = table({rule(20, 0, simple(2)), rule(0, 10, simple(3))}, simple(7));
    CommissionRules b = a;
    // Split limits do not take part in the comparison of tables, so code that watches for a
    // changed table by == does not notice new limits. Rules and the second id do count.
    b.setSplitLimits(limits(1, 2, 3));
    QVERIFY(a == b);
    b.setRules({rule(20, 0, simple(2))});
    QVERIFY(a != b);
    b = a;
    b.setSecondId(5);
    QVERIFY(a != b);

    PayCalcRequest r = request(100, true);
    PayCalcRequest divided = r;
    // The divide flag is left out of the comparison of requests, while the change flag is part of
    // it. The check of out.request() in calculate() therefore says nothing about divide.
    divided.setDivide(true);
    QVERIFY(r == divided);
    divided.setIsChg(true);
    QVERIFY(r != divided);
}

// The payments go to two providers with a profile each, and the rows give the merged list. Items
// are the same if both kind and denomination match; then accepted wins over refused, and the
// greater commission wins.
void TestCommissionRules::coinBillItems_data()
{
    QTest::addColumn<Comission>("first");
    QTest::addColumn<Comission>("second");
    QTest::addColumn<QString>("items");

    QTest::newRow("no items") << simple(1) << simple(2) << "";
    // This row and the next hold the same items in reverse order, so the merge cannot depend on
    // which payment comes first.
    QTest::newRow("refused and accepted bill")
        << withItems(1, {item(10000, false, false, 0)}) << withItems(2, {item(10000, false, true, 50)})
        << "bill 10000:50";
    QTest::newRow("accepted and refused bill")
        << withItems(1, {item(10000, false, true, 50)}) << withItems(2, {item(10000, false, false, 0)})
        << "bill 10000:50";
    QTest::newRow("greater fixed commission") << withItems(1, {item(100, true, true, 100)})
                                              << withItems(2, {item(100, true, true, 200)}) << "coin 100:200";
    // A coin of 100 and a bill of 100 are separate items, so the refused bill does not affect the
    // accepted coin.
    QTest::newRow("new denominations and kinds")
        << withItems(1, {item(100, true, true, 10)})
        << withItems(2, {item(100, false, false, 0), item(500, true, true, 5)})
        << "coin 100:10, coin 500:5, bill 100 refused:0";
    QTest::newRow("items of one payment only")
        << simple(1) << withItems(2, {item(1000, false, true, 1)}) << "bill 1000:1";
}

void TestCommissionRules::coinBillItems()
{
    QFETCH(Comission, first);
    QFETCH(Comission, second);
    QFETCH(QString, items);

    const CommissionRules rules = table({rule(0, 10, first), rule(0, 11, second)});
    CoinBillItems merged;
    // The bill of 5 belongs to neither profile, so it must be gone afterwards: the call replaces
    // the set instead of adding to it.
    merged.insert(item(5, false, true, 0));
    QVERIFY(rules.coinBillItemsFor({paymentTo(10, 20), paymentTo(11, 20)}, merged));
    QCOMPARE(itemsText(merged), items);

    // The form for a single provider merges nothing and gives the profile's items as they are.
    CoinBillItems own;
    QVERIFY(rules.coinBillItemsFor(11, 20, QString(), own));
    QCOMPARE(itemsText(own), itemsText(second.coinBillItems()));
}

void TestCommissionRules::acceptedCoinsAndBills()
{
    // The items are given in neither the order of value nor that of kind, to show that the result
    // is sorted: coins before bills, then by denomination. The coin of 500 is listed although it
    // is marked as not allowed.
    const CommissionRules rules = table(
        {rule(0, 10,
              withItems(1,
                        {item(10000, false, true, 25), item(500, true, false, 0), item(100, true, true, 5)})),
         rule(0, 11, simple(2))});
    // The operation put in beforehand must not remain in the list, either here or in the second
    // call.
    QList<PayOperation> operations{pieces(1, 1, 1)};
    QVERIFY(rules.acceptedCoinsAndBills({paymentTo(10, 20)}, operations));
    QStringList seen;
    for (const PayOperation& o : operations)
        seen << QStringLiteral("%1 %2x%3=%4")
                    .arg(o.payTp())
                    .arg(o.count())
                    .arg(o.nominal().value())
                    .arg(o.summ().value());
    QCOMPARE(seen,
             (QStringList{QStringLiteral("2 1x100=100"), QStringLiteral("2 1x500=500"),
                          QStringLiteral("1 1x10000=10000")}));

    // A profile without items is a success with an empty list, in contrast to a missing profile,
    // which makes the call return false.
    QVERIFY(rules.acceptedCoinsAndBills({paymentTo(11, 20)}, operations));
    QVERIFY(operations.isEmpty());
}

// An accepted piece costs its fixed commission, and a refused one costs its full denomination.
// Pieces that match no item cost nothing.
void TestCommissionRules::coinBillCommission_data()
{
    QTest::addColumn<QList<CoinBillItem>>("items");
    QTest::addColumn<QList<PayOperation>>("operations");
    QTest::addColumn<bool>("result");
    QTest::addColumn<FixNumber>("bcc");

    const qint64 max = std::numeric_limits<qint64>::max();
    // This operation has a sum but no nominal, so there is no denomination to look up and it adds
    // nothing.
    PayOperation cash;
    cash.setSumm(amount(10000));
    // Both operations need a nominal at multiplier 1000, which pieces() cannot give. 100000 there
    // equals 10000 at 100, while 100005 would be 10000.5 and has no exact counterpart.
    PayOperation wide = pieces(1, 0, 1);
    wide.setNominal(amount(100000, 1000));
    PayOperation inexact = pieces(1, 0, 1);
    inexact.setNominal(amount(100005, 1000));
    // The three refused bills are charged in full, 3 times 10000, although their fixed commission
    // is 0.
    QTest::newRow("refused bills count whole")
        << QList<CoinBillItem>{item(10000, false, false, 0)} << QList<PayOperation>{pieces(1, 10000, 3)}
        << true << amount(30000);
    QTest::newRow("accepted coins") << QList<CoinBillItem>{item(1000, true, true, 50)}
                                    << QList<PayOperation>{pieces(2, 1000, 3)} << true << amount(150);
    // Kind decides between two items of equal value: two accepted coins cost 20 and the refused
    // bill costs 100, together 120.
    QTest::newRow("coin and bill of one value")
        << QList<CoinBillItem>{item(100, true, true, 10), item(100, false, false, 0)}
        << QList<PayOperation>{pieces(2, 100, 2), pieces(1, 100, 1)} << true << amount(120);
    // Type 3 is not the coin type, so the item is sought among the bills and its 25 applies.
    QTest::newRow("card looked up as a bill")
        << QList<CoinBillItem>{item(10000, false, true, 25)} << QList<PayOperation>{pieces(3, 10000, 1)}
        << true << amount(25);
    QTest::newRow("cash and unlisted denominations")
        << QList<CoinBillItem>{item(10000, false, true, 25)} << QList<PayOperation>{cash, pieces(1, 5000, 2)}
        << true << amount(0);
    QTest::newRow("nominal at another scale") << QList<CoinBillItem>{item(10000, false, true, 25)}
                                              << QList<PayOperation>{wide} << true << amount(25);
    QTest::newRow("nominal without an exact form") << QList<CoinBillItem>{item(10000, false, true, 25)}
                                                   << QList<PayOperation>{inexact} << true << amount(0);
    // Twice the largest 64-bit value does not fit, so the call fails and the 7 set beforehand
    // stays in the pack.
    QTest::newRow("product overflow") << QList<CoinBillItem>{item(100, true, true, max)}
                                      << QList<PayOperation>{pieces(2, 100, 2)} << false << amount(7);
    // Each product fits here, but adding 1 to the largest value does not, so the running sum has
    // to be checked as well as the products.
    QTest::newRow("sum overflow") << QList<CoinBillItem>{item(100, true, true, max), item(200, true, true, 1)}
                                  << QList<PayOperation>{pieces(2, 100, 1), pieces(2, 200, 1)} << false
                                  << amount(7);
}

void TestCommissionRules::coinBillCommission()
{
    QFETCH(QList<CoinBillItem>, items);
    QFETCH(QList<PayOperation>, operations);
    QFETCH(bool, result);
    QFETCH(FixNumber, bcc);

    const CommissionRules rules = table({rule(0, 10, withItems(1, items))});
    PayPack pack;
    pack.setPayments({paymentTo(10, 20)}, true);
    pack.setPayOperations(operations);
    // The 7 serves both ways: rows that succeed must overwrite it, even with 0, and rows that
    // overflow must leave it.
    pack.setBillCoinCommission(amount(7));
    QCOMPARE(rules.coinBillCommission(rouble(), pack), result);
    QVERIFY2(same(pack.billCoinCommission(), bcc), QTest::toString(pack.billCoinCommission()));
}

void TestCommissionRules::coinBillWithoutProfile()
{
    const CommissionRules rules = table({rule(0, 10, withItems(1, {item(100, true, true, 5)}))});
    // Provider 11 of group 21 matches no rule, and there is no default profile. One such payment
    // makes the whole list fail, although the first payment has its profile.
    const QList<Payment> payments{paymentTo(10, 20), paymentTo(11, 21)};
    CoinBillItems items;
    QVERIFY(!rules.coinBillItemsFor(payments, items));
    QVERIFY(!rules.coinBillItemsFor({}, items));
    QVERIFY(!rules.coinBillItemsFor(11, 21, QString(), items));
    QList<PayOperation> operations{pieces(1, 1, 1)};
    // On failure the list of operations is emptied, while coinBillCommission() below leaves the
    // pack's earlier commission of 7 in place.
    QVERIFY(!rules.acceptedCoinsAndBills(payments, operations));
    QVERIFY(operations.isEmpty());
    PayPack pack;
    pack.setPayments(payments, true);
    pack.setPayOperations({pieces(2, 100, 1)});
    pack.setBillCoinCommission(amount(7));
    QVERIFY(!rules.coinBillCommission(rouble(), pack));
    QVERIFY(same(pack.billCoinCommission(), amount(7)));
}

QTEST_GUILESS_MAIN(TestCommissionRules)
#include "tst_commissionrules.moc"
