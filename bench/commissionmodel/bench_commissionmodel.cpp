// Cost of the commission model against bare references in the same run:
//  - Comission::calcCommission on a profile of 1,000 conditions with disjoint ranges, for a
//    sum that matches the last condition, net (every condition computes its commission)
//    against 1,000 direct ComissionCondition::calcCommission calls, and gross (the walk
//    compares ranges) against 1,000 FixNumber range comparisons and one direct call;
//  - the same profile for a sum that matches the first condition against a profile of that
//    one condition (the walk must not cost per condition it does not reach);
//  - CoinBillItems::fixCommission of 10,000 bill and coin operations against 50 items,
//    against the key, a QMap::find and the product per operation.
// Each side runs back to back in every round; the goals take the median of the rounds'
// ratios, so a round slowed by other work on the machine slows both sides.

#include "coinbillitem.h"
#include "coinbillitems.h"
#include "comission.h"
#include "comissioncondition.h"
#include "fixnumber.h"
#include "payoperation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kConditions = 1000;
constexpr int kOperations = 10000;
constexpr int kItems = 50;
constexpr int kRounds = 31;

// Conditions i * 1,000.00 to i * 1,000.00 + 999.99, 0.05 % plus 0.50 (so that a net sum
// at the start of a range lies in it with its commission).
QList<ComissionCondition> disjointConditions(int count)
{
    QList<ComissionCondition> conditions;
    for (int i = 0; i < count; ++i) {
        ComissionCondition c;
        c.setSummRangeBottom(FixNumber(100, qint64(i) * 100000));
        c.setSummRangeTop(FixNumber(100, qint64(i) * 100000 + 99999));
        c.setPercent(FixNumber(100, qint64(5)));
        c.setFixCommiss(FixNumber(100, qint64(50)));
        conditions.append(c);
    }
    return conditions;
}

Comission profileOf(const QList<ComissionCondition>& conditions)
{
    Comission p;
    p.setId(1);
    p.setItems(conditions);
    return p;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Nanoseconds of the work, repeated until it has run for about a millisecond.
double timed(const std::function<qint64()>& work, qint64& sink)
{
    QElapsedTimer timer;
    int repeats = 0;
    timer.start();
    do {
        sink += work();
        ++repeats;
    } while (timer.nsecsElapsed() < 1000000);
    return double(timer.nsecsElapsed()) / repeats;
}

struct Goal
{
    QString name;
    std::vector<double> model;
    std::vector<double> bare;
    std::vector<double> ratios;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    const QList<ComissionCondition> conditions = disjointConditions(kConditions);
    const Comission large = profileOf(conditions);
    const Comission single = profileOf(conditions.mid(0, 1));
    const ComissionCondition& lastCondition = conditions.last();
    // Sums that the last and the first condition hold, gross and net.
    const FixNumber lastSumm(100, qint64(kConditions - 1) * 100000 + 10000);
    const FixNumber firstSumm(100, qint64(10000));

    // 50 items: 25 bills and 25 coins; operations of listed and unlisted denominations.
    CoinBillItems items;
    QMap<qint64, CoinBillItem> bareItems;
    for (int i = 0; i < kItems; ++i) {
        CoinBillItem item;
        item.setCoin(i % 2 == 1);
        item.setDenomination(FixNumber(100, qint64(100) * (i / 2 + 1)));
        item.setFixCommiss(FixNumber(100, qint64(i % 7)));
        items.insert(item);
        bareItems.insert(item.key(), item);
    }
    QList<PayOperation> operations;
    for (int i = 0; i < kOperations; ++i) {
        PayOperation operation;
        operation.setPayTp(i % 2 == 0 ? PayOperation::Bill : PayOperation::Coin);
        operation.setNominal(FixNumber(100, qint64(100) * (i % 30 + 1)));
        operation.setCount(i % 5 + 1);
        operations.append(operation);
    }

    qint64 sink = 0;
    Goal netLast{QStringLiteral("net last match"), {}, {}, {}};
    Goal grossLast{QStringLiteral("gross last match"), {}, {}, {}};
    Goal first{QStringLiteral("first match"), {}, {}, {}};
    Goal fix{QStringLiteral("fix commission"), {}, {}, {}};
    const auto measure = [&sink](Goal& goal, const std::function<qint64()>& model,
                                 const std::function<qint64()>& bare, bool bareFirst) {
        double m = 0;
        double b = 0;
        if (bareFirst) {
            b = timed(bare, sink);
            m = timed(model, sink);
        } else {
            m = timed(model, sink);
            b = timed(bare, sink);
        }
        goal.model.push_back(m);
        goal.bare.push_back(b);
        goal.ratios.push_back(m / b);
    };

    bool agree = true;
    for (int round = 0; round < kRounds; ++round) {
        const bool bareFirst = round % 2 == 1;

        measure(
            netLast,
            [&]() {
                FixNumber commission;
                agree = large.calcCommission(lastSumm, false, commission) && agree;
                return commission.value();
            },
            [&]() {
                qint64 total = 0;
                FixNumber part;
                for (const ComissionCondition& c : conditions) {
                    if (c.calcCommission(lastSumm, false, 0, part))
                        total += part.value();
                }
                return total;
            },
            bareFirst);

        measure(
            grossLast,
            [&]() {
                FixNumber commission;
                agree = large.calcCommission(lastSumm, true, commission) && agree;
                return commission.value();
            },
            [&]() {
                qint64 hits = 0;
                for (const ComissionCondition& c : conditions) {
                    const FixNumber bottom = c.summRangeBottom();
                    const FixNumber top = c.summRangeTop();
                    if (lastSumm >= bottom && lastSumm <= top)
                        ++hits;
                }
                FixNumber part;
                lastCondition.calcCommission(lastSumm, true, 0, part);
                return hits + part.value();
            },
            bareFirst);

        measure(
            first,
            [&]() {
                FixNumber gross;
                FixNumber net;
                agree = large.calcCommission(firstSumm, true, gross) && agree;
                agree = large.calcCommission(firstSumm, false, net) && agree;
                return gross.value() + net.value();
            },
            [&]() {
                FixNumber gross;
                FixNumber net;
                single.calcCommission(firstSumm, true, gross);
                single.calcCommission(firstSumm, false, net);
                return gross.value() + net.value();
            },
            bareFirst);

        measure(
            fix,
            [&]() {
                FixNumber total;
                items.fixCommission(operations, total);
                return total.value();
            },
            [&]() {
                qint64 total = 0;
                for (const PayOperation& operation : operations) {
                    const qint64 key = CoinBillItem::keyOf(operation.nominal().value(),
                                                           operation.payTp() == PayOperation::Coin);
                    const auto it = bareItems.constFind(key);
                    if (it != bareItems.constEnd())
                        total += it->fixCommiss().value() * operation.count();
                }
                return total;
            },
            bareFirst);
    }

    // The results agree with the bare references.
    FixNumber commission;
    large.calcCommission(lastSumm, false, commission);
    FixNumber direct;
    lastCondition.calcCommission(lastSumm, false, 0, direct);
    agree = agree && commission == direct;
    FixNumber total;
    items.fixCommission(operations, total);
    qint64 bareTotal = 0;
    for (const PayOperation& operation : operations) {
        const auto it = bareItems.constFind(
            CoinBillItem::keyOf(operation.nominal().value(), operation.payTp() == PayOperation::Coin));
        if (it != bareItems.constEnd())
            bareTotal += it->fixCommiss().value() * operation.count();
    }
    agree = agree && total.value() == bareTotal;

    out << "profile of " << kConditions << " conditions; " << kOperations << " operations against " << kItems
        << " items; " << kRounds << " rounds, median times in microseconds\n";
    for (const Goal* goal : {&netLast, &grossLast, &first, &fix}) {
        out << goal->name << ": model " << QString::number(median(goal->model) / 1000.0, 'f', 2) << ", bare "
            << QString::number(median(goal->bare) / 1000.0, 'f', 2) << "\n";
    }
    out << "results agree with the bare references: " << (agree ? "yes" : "no") << " (" << (sink & 1)
        << ")\n";
    for (const Goal* goal : {&netLast, &grossLast, &first, &fix})
        out << "goal " << goal->name << ": " << QString::number(median(goal->ratios), 'f', 2)
            << " (at most 1.5)\n";
    out.flush();
    return agree ? 0 : 1;
}
