// The payment templates flow of the plug-in on a real viewer (offscreen). First the
// templates list answer with 10 and with 1,000 templates (three "addInfo" entries each),
// 50 times each, through a real TemplatesController: from the answer's arrival to the
// filled list. Against it, in the same run and turn by turn, the bare reference: the same
// entry texts built with QString::arg and given to the same ListWidget::setItems. Then
// 100 walks through the flow by clicks and typed keys (phone, list, BIC, three parameters,
// amount, registered), each answer emitted as soon as its request is out.
//
// Times are this thread's CPU time, figures medians.
//
// Goals: the list costs per template at 1,000 at most half again what it costs at 10; the
// controller's list at 1,000 at most 1.3 times the bare fill; the last 20 walks at most a
// fifth slower than the first 20 (nothing grows from walk to walk).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_zelmirascreens

#include "../support/benchclock.h"
#include "listwidget.h"
#include "listwidgetitem.h"
#include "templatescontroller.h"
#include "zelmirafixture.h"
#include "zelmiraforms.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <numeric>
#include <vector>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kRepeats = 50;
constexpr int kWalks = 100;
constexpr int kEnds = 20;

QTextStream out(stdout);

// This thread's CPU time: the flow waits for nothing, and other programs on the machine do
// not count.
double milliseconds(const benchclock::CpuTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QVariantList templates(int count)
{
    QVariantList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        list << QVariantMap{{QStringLiteral("creditCode"), QStringLiteral("408178100000%1").arg(i)},
                            {QStringLiteral("creditType"), QStringLiteral("card")},
                            {QStringLiteral("bankName"), QStringLiteral("Bank %1").arg(i % 17)},
                            {QStringLiteral("addInfo"),
                             QVariantMap{{QStringLiteral("Name"), QStringLiteral("Ivanov")},
                                         {QStringLiteral("Phone"), QStringLiteral("9001234567")},
                                         {QStringLiteral("Purpose"), QStringLiteral("rent %1").arg(i)}}}};
    }
    return list;
}

QVariantMap answerWith(const QVariantMap& params)
{
    return {
        {QStringLiteral("result"), 0}, {QStringLiteral("error"), false}, {QStringLiteral("params"), params}};
}

QVariantMap listAnswer(const QVariantList& list)
{
    return answerWith({{QStringLiteral("result"), QStringLiteral("ok")},
                       {QStringLiteral("errorCode"), QStringLiteral("0")},
                       {QStringLiteral("lastName"), QStringLiteral("Ivanov")},
                       {QStringLiteral("firstName"), QStringLiteral("Ivan")},
                       {QStringLiteral("secondName"), QStringLiteral("Ivanovich")},
                       {QStringLiteral("templateList"), list}});
}

// The bare fill: the same texts from the same maps, straight into the list.
void bareFill(ListWidget* list, const QVariantList& entries)
{
    QStringList texts{QStringLiteral("Create new template")};
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const QVariantMap addInfo = entry.value(QStringLiteral("addInfo")).toMap();
        QStringList pieces;
        for (auto it = addInfo.constBegin(); it != addInfo.constEnd(); ++it)
            pieces << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
        texts << QStringLiteral("%1 %2 - %3%4")
                     .arg(entry.value(QStringLiteral("creditCode")).toString(),
                          entry.value(QStringLiteral("creditType")).toString(),
                          entry.value(QStringLiteral("bankName")).toString(),
                          QStringLiteral("\n") + pieces.join(QStringLiteral(", ")));
    }
    list->setItems(texts);
}

class Flow
{
public:
    Flow()
        : templates(f.viewer.get(), f.projectDir(), ZelmiraForms::formsFolder(f.projectDir()), &owner)
    {
        f.viewer->resize(1024, 768);
        f.viewer->show();
        if (!QTest::qWaitForWindowExposed(f.viewer.get()))
            out << "the viewer was not exposed\n";
        // The host's side: the request out last, kept as it comes (the fixture's record
        // of every message would grow from walk to walk).
        QObject::connect(f.viewer.get(), &ZelmiraFormViewer::sendMessage, &owner,
                         [this](const QString& destination, const QVariant& data) {
                             if (destination != QLatin1String("sendStompMessage"))
                                 return;
                             lastRequest = data.toMap().value(QStringLiteral("messageData")).toMap();
                             ++sent;
                         });
        f.sent.reset();
        templates.start();
    }

    template <typename T>
    T* widget(const QString& view, const QString& name) const
    {
        WidgetsController* screen = f.viewer->widgetsController(view);
        return screen ? qobject_cast<T*>(screen->getWidgetByName(name)) : nullptr;
    }
    void click(const QString& view, const QString& name)
    {
        if (auto* button = widget<PushButton>(view, name))
            QTest::mouseClick(button->pushButton(), Qt::LeftButton);
    }
    void type(const QString& view, const QString& keys)
    {
        if (auto* edit = widget<LineEdit>(view, QStringLiteral("ZelmiraPluginInputParameterLineEdit")))
            QTest::keyClicks(edit->lineEdit(), keys);
    }
    void next(const QString& view) { click(view, QStringLiteral("btnZelmiraPluginInputParameterNext")); }
    void answer(const QVariantMap& answerMap) { f.answer(lastRequest, answerMap); }
    void choose(int row)
    {
        auto* list = this->list();
        if (auto* item = qobject_cast<ListWidgetItem*>(list->tableWidget()->cellWidget(row, 0)))
            QTest::mouseClick(item->textLabel()->label(), Qt::LeftButton);
    }
    ListWidget* list() const
    {
        return widget<ListWidget>(TemplatesController::templatesListView(),
                                  QStringLiteral("zelMiraPluginInputListParameterListWidget"));
    }
    // From the templates list back to a waiting list request.
    void askListAgain()
    {
        click(TemplatesController::templatesListView(),
              QStringLiteral("btnZelmiraPluginInputListParameterPrevious"));
        type(TemplatesController::phoneView(), QStringLiteral("9001234567"));
        next(TemplatesController::phoneView());
    }

    ZelmiraViewerFixture f;
    QObject owner;
    TemplatesController templates;
    QVariantMap lastRequest;
    int sent = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Flow flow;
    const QVariantMap small = listAnswer(templates(10));
    const QVariantMap large = listAnswer(templates(1000));
    const QVariantList largeList = templates(1000);

    flow.type(TemplatesController::phoneView(), QStringLiteral("9001234567"));
    flow.next(TemplatesController::phoneView());
    flow.answer(small);
    ListWidget* list = flow.list();

    std::vector<double> controllerSmall, controllerLarge, bareLarge;
    benchclock::CpuTimer timer;
    auto controllerAnswer = [&](const QVariantMap& answer, std::vector<double>& times) {
        flow.askListAgain();
        // What a host's event loop does between two answers.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        timer.start();
        flow.answer(answer);
        times.push_back(milliseconds(timer));
    };
    for (int i = 0; i < kRepeats; ++i) {
        controllerAnswer(small, controllerSmall);
        benchclock::inTurn(
            i, [&] { controllerAnswer(large, controllerLarge); },
            [&] {
                QCoreApplication::processEvents();
                timer.start();
                bareFill(list, largeList);
                bareLarge.push_back(milliseconds(timer));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
    }
    const double small10 = benchclock::median(controllerSmall);
    const double large1000 = benchclock::median(controllerLarge);
    const double bare1000 = benchclock::median(bareLarge);

    std::vector<double> walks;
    for (int i = 0; i < kWalks; ++i) {
        flow.templates.start();
        timer.start();
        flow.type(TemplatesController::phoneView(), QStringLiteral("9001234567"));
        flow.next(TemplatesController::phoneView());
        flow.answer(small);
        flow.choose(0);
        flow.type(TemplatesController::bicView(), QStringLiteral("044525225"));
        flow.next(TemplatesController::bicView());
        flow.answer(answerWith({{QStringLiteral("bank"), QStringLiteral("Bank")},
                                {QStringLiteral("pName1"), QStringLiteral("Account")},
                                {QStringLiteral("pName2"), QStringLiteral("Name")},
                                {QStringLiteral("pName3"), QStringLiteral("Purpose")}}));
        flow.click(QStringLiteral("messagesView"), QStringLiteral("btnMessagesBoxOk"));
        for (const char* value : {"40817810", "Ivanov", "rent"}) {
            flow.type(TemplatesController::parameterView(), QString::fromLatin1(value));
            flow.next(TemplatesController::parameterView());
        }
        flow.click(QStringLiteral("messagesView"), QStringLiteral("btnMessagesBoxYes"));
        flow.type(TemplatesController::amountView(), QStringLiteral("12.5"));
        flow.next(TemplatesController::amountView());
        flow.answer(answerWith({}));
        flow.click(QStringLiteral("messagesView"), QStringLiteral("btnMessagesBoxOk"));
        flow.answer(small);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        walks.push_back(milliseconds(timer));
    }
    const int sent = flow.sent;
    // A step whose widget is missing does nothing: a walk that lost its way sends less. One
    // list request first, one for each list answer timed, four for each walk.
    if (sent != 1 + 2 * kRepeats + 4 * kWalks) {
        out << "A walk did not reach its end: requests sent " << sent << "\n";
        return 1;
    }
    const double first = benchclock::medianOf(walks, 0, kEnds);
    const double last = benchclock::medianOf(walks, kWalks - kEnds, kEnds);

    out << "list answer, 10 templates: " << QString::number(small10, 'f', 3) << " ms (median)\n";
    out << "list answer, 1000 templates: " << QString::number(large1000, 'f', 3) << " ms (median)\n";
    out << "bare fill, 1000 templates: " << QString::number(bare1000, 'f', 3) << " ms (median)\n";
    out << "walk: first " << kEnds << " " << QString::number(first, 'f', 2) << " ms, last " << kEnds << " "
        << QString::number(last, 'f', 2) << " ms (medians), requests sent " << sent << "\n";
    out << "goal list per template: " << QString::number((large1000 / 1000) / (small10 / 10), 'f', 3)
        << " (at most 1.5)\n";
    out << "goal list vs bare: " << QString::number(large1000 / bare1000, 'f', 3) << " (at most 1.3)\n";
    out << "goal walks: " << QString::number(last / first, 'f', 3) << " (at most 1.2)\n";
    return 0;
}
