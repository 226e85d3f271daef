// The show animations of a form on its scene: which widgets play which animation from the
// skin's animation bindings, with the background's bindings as defaults, and when none play.

#include "animationreferences.h"
#include "backgroundwidget.h"
#include "kioskfixture.h"
#include "widgetscontroller.h"
#include "widgettransformator.h"

#include <QGraphicsProxyWidget>
#include <QJsonDocument>
#include <QPointer>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// "type:id" pairs joined by commas, in binding order.
QList<AnimationRef> bindings(const QString& text)
{
    // An empty text gives an empty list, because SkipEmptyParts drops the single empty piece that
    // split() would otherwise return.
    QList<AnimationRef> list;
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char(':'));
        // The text has the type first, but AnimationRef takes the id first: "1:3" becomes
        // AnimationRef(3, 1). value() gives an empty string for a part that is not there, which
        // toInt() turns into 0.
        list << AnimationRef(parts.value(1).toInt(), parts.value(0).toInt());
    }
    return list;
}

// Which show animation the item's transform has just started: 1 from the left, 2 from the
// right, 3 from the top, 4 from the bottom, 5 from the centre point; 0 for none.
int startedAnimation(const QGraphicsItem* item)
{
    // Meaningful only right after the start, before events are processed: the transform then still
    // holds the animation's first position. The form is 500 by 500, so a shift of more than 500
    // puts an item beyond a side of it.
    const QTransform transform = item->transform();
    if (transform.isIdentity())
        return 0;
    if (transform.dx() < -500)
        return 1;
    if (transform.dx() > 500)
        return 2;
    if (transform.dy() < -500)
        return 3;
    if (transform.dy() > 500)
        return 4;
    // Tested after the shifts, so a small scale counts as the centre animation only while neither
    // offset passes 500.
    if (transform.m11() < 0.5 && transform.m22() < 0.5)
        return 5;
    // A transform that fits none of the patterns; no row expects -1, so it fails the comparison
    // instead of passing for "none".
    return -1;
}

// Two widgets in separate cells. The background is not listed, yet the loaded form has one, which
// is where the tests bind their defaults.
const QByteArray kForm = R"({
    "viewId": "providersView",
    "widgets": [
        {"position": {"x": 0, "y": 0, "x1": 10, "y1": 5, "z": 1},
         "wgt": {"className": "TextLabel", "objectName": "lblTitle"}},
        {"position": {"x": 0, "y": 10, "x1": 10, "y1": 15, "z": 2},
         "wgt": {"className": "PushButton", "objectName": "btnNext"}}
    ]
})";

// The form under test with its session and theme. As members are built in the order of
// declaration, the fixture has to stand before the controller that is given its session.
struct AnimatedForm
{
    AnimatedForm()
        : controller(&fixture.session, 50, 50, false, 500, 500)
    {
        // Loaded with no content before the widgets exist, so that the only bindings a test sees
        // are those it sets with bind().
        fixture.loadSkin({});
        controller.loadFromMap(QJsonDocument::fromJson(kForm).toVariant().toMap());
        label = controller.getWidgetByName(QStringLiteral("lblTitle"));
        button = controller.getWidgetByName(QStringLiteral("btnNext"));
    }

    AnimationReferences& references() { return fixture.theme->animationReferences(); }

    // The bindings are kept in the theme under a key made from the widget, not in the widget
    // itself. They have to be set before run(), which starts the animations.
    void bind(QObject* widget, const QString& text)
    {
        references().setWidgetAnimations(AnimationReferences::widgetKey(widget), bindings(text));
    }

    // Both flags are set before the start, as they decide whether anything plays. They stay in the
    // session, so a later start in the same test need not set them again.
    void run(bool viewer, bool animations)
    {
        fixture.session.setIsFormViewerRun(viewer);
        fixture.session.setAnimationEnabled(animations);
        controller.startShowAnimations();
    }

    KioskFixture fixture;
    WidgetsController controller;
    // Guarded pointers: they become null when the widget is destroyed, and a new load does not
    // point them at its replacements.
    QPointer<QWidget> label;
    QPointer<QWidget> button;
};

}  // namespace

class TestShowAnimations : public QObject
{
    Q_OBJECT

private slots:
    void bindingsChooseTheAnimation_data();
    void bindingsChooseTheAnimation();
    void onlyInARunningViewerWithAnimations_data();
    void onlyInARunningViewerWithAnimations();
    void backgroundIsNeverAnimated();
    void removedAndReplacedWidgetsAreLeftAlone();
    void animationsEndWhereTheyStarted();
};

// Type 1 is the event that these animations answer to. With "1:3" on the background and "3:5" on
// the label, the label's binding is for type 3, so the default still applies and it shows 3. With
// "1:1" and "1:-1", the id -1 switches the default off for the label, while the button, without a
// binding of its own, shows 1.
void TestShowAnimations::bindingsChooseTheAnimation_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("labelShows");
    QTest::addColumn<int>("buttonShows");

    QTest::newRow("no bindings") << QString() << QString() << QString() << 0 << 0;
    QTest::newRow("background gives the default") << "1:3" << QString() << QString() << 3 << 3;
    QTest::newRow("own binding overrides the default") << "1:3"
                                                       << "1:2" << QString() << 2 << 3;
    QTest::newRow("own binding of another event keeps the default") << "1:3"
                                                                    << "3:5" << QString() << 3 << 3;
    QTest::newRow("own binding alone") << QString() << "1:4" << QString() << 4 << 0;
    QTest::newRow("from the centre point") << QString() << QString() << "1:5" << 0 << 5;
    QTest::newRow("own none overrides the default") << "1:1"
                                                    << "1:-1" << QString() << 0 << 1;
    QTest::newRow("unknown id plays nothing") << "1:9" << QString() << QString() << 0 << 0;
    QTest::newRow("default for another event only") << "2:1" << QString() << QString() << 0 << 0;
    QTest::newRow("later binding of an event wins") << QString() << "1:1,1:2" << QString() << 2 << 0;
}

void TestShowAnimations::bindingsChooseTheAnimation()
{
    QFETCH(QString, background);
    QFETCH(QString, label);
    QFETCH(QString, button);
    QFETCH(int, labelShows);
    QFETCH(int, buttonShows);

    AnimatedForm form;
    QVERIFY(form.label && form.button && form.controller.backgroundWidget());
    form.bind(form.controller.backgroundWidget(), background);
    form.bind(form.label, label);
    form.bind(form.button, button);
    form.run(true, true);
    QCOMPARE(startedAnimation(form.label->graphicsProxyWidget()), labelShows);
    QCOMPARE(startedAnimation(form.button->graphicsProxyWidget()), buttonShows);
}

// All four combinations of the two flags; the animation plays just when both are set.
void TestShowAnimations::onlyInARunningViewerWithAnimations_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("animations");
    QTest::addColumn<int>("shows");
    QTest::newRow("editor") << false << false << 0;
    QTest::newRow("editor with animations on") << false << true << 0;
    QTest::newRow("viewer with animations off") << true << false << 0;
    QTest::newRow("viewer with animations on") << true << true << 4;
}

void TestShowAnimations::onlyInARunningViewerWithAnimations()
{
    QFETCH(bool, viewer);
    QFETCH(bool, animations);
    QFETCH(int, shows);
    AnimatedForm form;
    // Bound to the background alone, so it is the default of both widgets and one expected number
    // serves for the two.
    form.bind(form.controller.backgroundWidget(), QStringLiteral("1:4"));
    form.run(viewer, animations);
    QCOMPARE(startedAnimation(form.label->graphicsProxyWidget()), shows);
    QCOMPARE(startedAnimation(form.button->graphicsProxyWidget()), shows);
}

void TestShowAnimations::backgroundIsNeverAnimated()
{
    AnimatedForm form;
    BackgroundWidget* background = form.controller.backgroundWidget();
    form.bind(background, QStringLiteral("1:2"));
    // One transformator each for the label and the button and none for the background, whose
    // bindings thus act as defaults only: the label shows 2 while the background stays still.
    QCOMPARE(form.controller.transformators().size(), 2);
    form.run(true, true);
    QCOMPARE(startedAnimation(background->graphicsProxyWidget()), 0);
    QCOMPARE(startedAnimation(form.label->graphicsProxyWidget()), 2);
}

void TestShowAnimations::removedAndReplacedWidgetsAreLeftAlone()
{
    AnimatedForm form;
    form.bind(form.controller.backgroundWidget(), QStringLiteral("1:1"));
    QVERIFY(form.controller.removeWidget(form.label));
    // Removal destroys the widget at once, with no posted deletion to deliver. The widgets that a
    // new load replaces go later, hence the sendPostedEvents() call further down.
    QVERIFY(!form.label);
    QCOMPARE(form.controller.transformators().size(), 1);
    form.run(true, true);
    QCOMPARE(startedAnimation(form.button->graphicsProxyWidget()), 1);

    // A new load drops the transformators of the widgets it replaces.
    form.controller.loadFromMap(QJsonDocument::fromJson(kForm).toVariant().toMap());
    QCOMPARE(form.controller.transformators().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form.button);
    form.bind(form.controller.backgroundWidget(), QStringLiteral("1:3"));
    form.controller.startShowAnimations();
    // Goes through the transformators, because form.label and form.button pointed at the old
    // widgets and are null by now.
    for (WidgetTransformator* transformator : form.controller.transformators())
        QCOMPARE(startedAnimation(transformator->widget()), 3);
}

void TestShowAnimations::animationsEndWhereTheyStarted()
{
    AnimatedForm form;
    form.bind(form.label, QStringLiteral("1:2"));
    form.bind(form.button, QStringLiteral("1:5"));
    const QRect labelGeometry = form.label->geometry();
    form.run(true, true);
    QVERIFY(startedAnimation(form.label->graphicsProxyWidget()) == 2);
    // The animations change only the transform: the cells and the geometry stay.
    QCOMPARE(form.label->geometry(), labelGeometry);
    // Polls while events run, for up to three seconds each. The identity transform means that the
    // animation has left neither a shift nor a scale behind.
    QTRY_VERIFY_WITH_TIMEOUT(form.label->graphicsProxyWidget()->transform().isIdentity(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(form.button->graphicsProxyWidget()->transform().isIdentity(), 3000);
    QCOMPARE(form.label->geometry(), labelGeometry);
}

int runShowAnimationTests(int argc, char** argv)
{
    TestShowAnimations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_showanimations.moc"
