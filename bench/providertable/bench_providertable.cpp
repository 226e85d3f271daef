// A 10 x 10 provider table with long captions, styled by a skin, filled 20 times as a
// screen fills it (items made, placed, laid out and their captions fitted), against a
// bare loop in the same run that fits the same captions into the same rectangles with
// QFontMetrics and sets one style sheet per item. Fits and caption labels keep their text
// measures, so the captions of a page shown before are not laid out again for them; each
// round therefore fills the table twice: once cold, with those measures dropped before
// (what a fill costs when none of its captions was shown before), and once warm, with
// the same captions. Cold fill first, then the warm fill and the bare loop in turns (which
// of the two goes first alternates), so that all three see the same machine: a shared
// machine's speed drifts over seconds. Prints the times, the ratios and the number of
// style sheets set; the goal lines come last: per round, the CPU time of the warm and of
// the cold fill against that of the bare loop, the median of the rounds.

#include "abstractsettingsclass.h"
#include "basetextscalewidget.h"
#include "kioskfixture.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "textlabel.h"
#include "widgetstyle.h"

#include "../support/benchclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kRows = 10;
constexpr int kColumns = 10;
constexpr int kFills = 20;
constexpr int kSkinPointSize = 28;
constexpr int kSmallestPointSize = 6;

QTextStream out(stdout);

QString caption(int fill, int cell)
{
    // Long enough that most captions step down several sizes; the fill number changes
    // the text, so no fit can be taken over from the last fill.
    return QStringLiteral("Regional water, heating and electricity supply company number %1 of district %2")
        .arg(cell + 1)
        .arg(fill % 2 == 0 ? cell % 7 + 1 : cell % 5 + 11);
}

// The largest size from the skin's size down to 6 at which the text fits, by bisection.
int fittingSize(QFont font, const QRect& rect, int flags, const QString& text)
{
    const auto fits = [&](int size) {
        font.setPointSize(size);
        const QRect bounds = QFontMetrics(font).boundingRect(rect, flags, text);
        return bounds.width() <= rect.width() && bounds.height() <= rect.height();
    };
    if (fits(kSkinPointSize))
        return kSkinPointSize;
    int low = kSmallestPointSize;
    int high = kSkinPointSize - 1;
    if (!fits(low))
        return low;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

using benchclock::threadCpuMs;

using benchclock::median;

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings go to a temporary folder only, never to the machine's folders.
    QTemporaryDir settingsRoot;
    if (!settingsRoot.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsRoot.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(settingsRoot.filePath(QStringLiteral("system-config"))));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QApplication app(argc, argv);

    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    const WidgetStyle tableStyle = KioskFixture::textStyle(QStringLiteral("#102030"), kSkinPointSize);
    TerminalTheme* theme = fixture.loadSkin({{QStringLiteral("ProviderTables"), tableStyle}});
    if (!theme) {
        out << "the skin could not be loaded\n";
        return 1;
    }

    QWidget host;
    host.resize(1280, 1024);
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"), &host);
    table.setGeometry(0, 0, 1280, 1024);
    table.setRowCount(kRows);
    table.setColCount(kColumns);
    table.setStyleSheet(theme->widgetStyleSheet(true, &table));
    host.show();

    const auto fillTable = [&](int fill) {
        table.resetTable(kRows, kColumns);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                table.setItem(row, column, QModelIndex(), QString(), caption(fill, row * kColumns + column));
        table.updateItemsGeometry();
        // The items of the last fill go, the new ones are laid out and fitted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };

    // A first fill gives the caption rectangles that the bare loop fits into.
    fillTable(kFills);
    std::vector<QRect> rects;
    int flags = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            QLabel* label = table.itemAt(row, column)->captionLabel()->label();
            rects.push_back(label->geometry());
            flags = int(label->alignment()) | Qt::TextWordWrap;
        }

    // The bare loop: plain labels in the same cells, one fit and one sheet per item.
    QWidget bareHost;
    bareHost.resize(1280, 1024);
    std::vector<QLabel*> labels;
    for (int i = 0; i < kRows * kColumns; ++i) {
        auto* label = new QLabel(&bareHost);
        label->setObjectName(QStringLiteral("bareCaption%1").arg(i));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(QRect(QPoint((i % kColumns) * 128, (i / kColumns) * 102), rects.at(i).size()));
        labels.push_back(label);
    }
    bareHost.show();
    QCoreApplication::processEvents();
    quint64 bareSheets = 0;
    const auto bareFill = [&](int fill) {
        for (int i = 0; i < kRows * kColumns; ++i) {
            QLabel* label = labels.at(i);
            const QString text = caption(fill, i);
            label->setText(text);
            WidgetStyle style = tableStyle;
            QFont font = style.font();
            font.setPointSize(fittingSize(font, QRect(QPoint(0, 0), rects.at(i).size()), flags, text));
            style.setFont(font);
            label->setStyleSheet(style.styleSheet(QString(), QLatin1Char('#') + label->objectName()));
            ++bareSheets;
        }
        QCoreApplication::processEvents();
    };

    struct Timing
    {
        std::vector<double> wall;
        std::vector<double> cpu;
    };
    QElapsedTimer timer;
    const auto timed = [&](Timing& timing, const auto& run) {
        const double cpu = threadCpuMs();
        timer.start();
        run();
        timing.wall.push_back(timer.nsecsElapsed() / 1e6);
        timing.cpu.push_back(threadCpuMs() - cpu);
    };

    Timing tableRun;
    Timing coldRun;
    Timing bareRun;
    quint64 tableSheets = 0;
    for (int fill = 0; fill < kFills; ++fill) {
        BaseTextScaleWidget::clearMeasuredTexts();
        TextLabel::clearKeptLabelHints();
        timed(coldRun, [&] { fillTable(fill); });
        const auto runTable = [&] {
            const quint64 before = BaseTextScaleWidget::appliedStyleSheets();
            timed(tableRun, [&] { fillTable(fill); });
            tableSheets += BaseTextScaleWidget::appliedStyleSheets() - before;
        };
        const auto runBare = [&] { timed(bareRun, [&] { bareFill(fill); }); };
        benchclock::inTurn(fill, runTable, runBare);
    }
    double smallest = kSkinPointSize;
    for (ProviderItemWidget* item : table.items())
        smallest = std::min(smallest, item->captionLabel()->label()->font().pointSizeF());

    const auto total = [](const std::vector<double>& times) {
        double sum = 0;
        for (double t : times)
            sum += t;
        return sum;
    };
    const double tableTotal = total(tableRun.wall);
    const double coldTotal = total(coldRun.wall);
    const double bareTotal = total(bareRun.wall);
    const auto ratioTo = [bareTotal](double value) { return bareTotal > 0 ? value / bareTotal : 0; };
    const double bareCpu = total(bareRun.cpu);
    const auto cpuRatio = [bareCpu](double value) { return bareCpu > 0 ? value / bareCpu : 0; };
    // The goals: per round, the fill's CPU time against the bare loop's of that round, the
    // median of the rounds. A round's fills run one after the other within a tenth of a
    // second; the thread's CPU time leaves out the turns of the other programs of a shared
    // machine, which the wall clock counts into whichever fill they land in (the work
    // waits for nothing: no file, no timer).
    const auto medianRatio = [&bareRun](const Timing& timing) {
        std::vector<double> ratios;
        for (size_t round = 0; round < timing.cpu.size(); ++round)
            ratios.push_back(bareRun.cpu.at(round) > 0 ? timing.cpu.at(round) / bareRun.cpu.at(round) : 0);
        return median(ratios);
    };

    out << QStringLiteral("%1 x %2 table, %3 rounds, captions of about %4 characters, skin font %5 pt\n")
               .arg(kRows)
               .arg(kColumns)
               .arg(kFills)
               .arg(caption(0, 0).size())
               .arg(kSkinPointSize);
    out << QStringLiteral("table fills: %1 ms (median fill %2 ms, ratio %3)\n")
               .arg(tableTotal, 0, 'f', 1)
               .arg(median(tableRun.wall), 0, 'f', 2)
               .arg(ratioTo(tableTotal), 0, 'f', 2);
    out << QStringLiteral(
               "cold table fills, measures and hints dropped before each: %1 ms (median fill %2 ms, "
               "ratio %3)\n")
               .arg(coldTotal, 0, 'f', 1)
               .arg(median(coldRun.wall), 0, 'f', 2)
               .arg(ratioTo(coldTotal), 0, 'f', 2);
    out << QStringLiteral("bare loop:   %1 ms (median fill %2 ms)\n")
               .arg(bareTotal, 0, 'f', 1)
               .arg(median(bareRun.wall), 0, 'f', 2);
    out << QStringLiteral(
               "CPU time: table fills %1 ms (ratio %2, median of the rounds %3), cold fills %4 ms (ratio %5, "
               "median of the rounds %6), bare loop %7 ms\n")
               .arg(total(tableRun.cpu), 0, 'f', 1)
               .arg(cpuRatio(total(tableRun.cpu)), 0, 'f', 2)
               .arg(medianRatio(tableRun), 0, 'f', 2)
               .arg(total(coldRun.cpu), 0, 'f', 1)
               .arg(cpuRatio(total(coldRun.cpu)), 0, 'f', 2)
               .arg(medianRatio(coldRun), 0, 'f', 2)
               .arg(bareCpu, 0, 'f', 1);
    out << QStringLiteral("setStyleSheet calls: table %1 (%2 per item), bare loop %3 (%4 per item)\n")
               .arg(tableSheets)
               .arg(double(tableSheets) / (kFills * kRows * kColumns), 0, 'f', 2)
               .arg(bareSheets)
               .arg(double(bareSheets) / (kFills * kRows * kColumns), 0, 'f', 2);
    out << QStringLiteral("smallest caption font after the fills: %1 pt\n").arg(smallest);
    out << QStringLiteral("goal providertable: %1 (at most 2)\n").arg(medianRatio(tableRun), 0, 'f', 2);
    out << QStringLiteral("goal cold captions: %1 (at most 2.5)\n").arg(medianRatio(coldRun), 0, 'f', 2);
    out.flush();
    return 0;
}
