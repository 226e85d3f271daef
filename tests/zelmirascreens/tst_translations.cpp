// The plug-in build's classes live in a namespace of their own, while the kiosk program's
// translations know them by their plain class names. With a translator that answers only
// plain contexts, the message box, the titles of the shared classes and of the plug-in's
// screens, and a text of every class of the plug-in build come out translated.

#include "clock.h"
#include "connectionstatuswidget.h"
#include "formproject.h"
#include "messagescreen.h"
#include "messagewidgetcontroller.h"
#include "pluginclasses.h"
#include "pushbutton.h"
#include "registartioncontroller.h"
#include "screenstestsupport.h"
#include "sessionmanager.h"
#include "standardscreen.h"
#include "templatescontroller.h"
#include "textlabel.h"
#include "widgetnames.h"
#include "widgettransformator.h"
#include "zelmirafixture.h"
#include "zelmiranames.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>
#include <QtTest>

#include <cstring>

using namespace ScreensTest;
using namespace ZelmiraNames;

namespace {

// Checks which context a class asks when it wants a text translated. A translator installed for
// the whole run turns a source text into "<Context:source>", so one string comparison shows both
// the context and the text that were asked for. It is installed before any test builds a screen,
// since the tests look at texts fetched while it is active. The message box is read straight from
// a shown viewer; for the other two tests the _data functions collect the texts first, as plain
// strings, and the test functions only compare them.
const QString kTimer = QStringLiteral("lblMessageBoxTimer");

// A text as the translator below translates it.
QString marked(const char* context, const char* source)
{
    // Both places are filled in one pass, so a "%1" inside the source text survives for a later
    // arg(). The input field title relies on this: marked() gives "<InputParameterController:Input
    // field %1>", and only then is the phone title put in.
    return QStringLiteral("<%1:%2>").arg(QLatin1String(context), QString::fromUtf8(source));
}

// Answers every context without a namespace, marking what it translates with its context;
// a context that names a namespace ("PelmarkPlugin::...") stays untranslated.
class PlainContextTranslator : public QTranslator
{
public:
    // A null string tells Qt that this translator has no answer, and the caller then gets the
    // untranslated source text. A class that asks with its namespace therefore shows up as a text
    // without the mark.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (!context || std::strstr(context, "::"))
            return QString();
        return marked(context, sourceText);
    }

    // No translation file is loaded here, so the base class would call itself empty.
    // installTranslator() returns false for an empty translator, and initTestCase would fail.
    bool isEmpty() const override { return false; }
};

}  // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void messageBox();
    void titles_data();
    void titles();
    void everyClass_data();
    void everyClass();

private:
    // The application keeps just a pointer to it, so it has to live until cleanupTestCase removes
    // it.
    PlainContextTranslator m_translator;
};

void TestTranslations::initTestCase()
{
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
}

void TestTranslations::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_translator);
}

void TestTranslations::messageBox()
{
    ShownViewer f;
    QVERIFY(f.exposed);
    MessageScreen screen(f.viewer.get(), f.projectDir(), &f.owner);
    QPointer<MessageWidgetController> message = screen.load();
    QVERIFY(message);
    message->showMessage(QStringLiteral("text"), 20, 111);

    const QString view = MessageScreen::viewName();
    const struct
    {
        QString name;
        const char* caption;
    } buttons[] = {{kOk, "Continue"}, {kYes, "Yes"}, {kNo, "No"}};
    for (const auto& button : buttons) {
        PushButton* shown = widget<PushButton>(*f.viewer, view, button.name);
        QVERIFY2(shown && shown->isVisible(), qPrintable(button.name));
        QCOMPARE(shown->localizedText(), marked("MessageWidgetController", button.caption));
    }
    // Moves the test clock on by 1000, which takes the countdown from the 20 given to
    // showMessage() to 19. The label joins two separately translated pieces around the number, so
    // each piece carries its own mark.
    Clock::advance(1000);
    QCOMPARE(labelText(widget<TextLabel>(*f.viewer, view, kTimer)),
             marked("MessageWidgetController", "window be closed after") + QStringLiteral(" 19 ")
                 + marked("MessageWidgetController", "sec"));
}

void TestTranslations::titles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    {
        // The rows hold copies of the texts, so the viewer and its controllers may go at the end
        // of the block, before titles() runs.
        ShownViewer f;
        QVERIFY(f.exposed);
        QTest::newRow("FormViewer") << f.viewer->windowTitle() << marked("FormViewer", "Pelmark");
        QTest::newRow("FormProject") << f.project.standardScreens().value(0).title()
                                     << marked("FormProject", "Providers screen");
        PushButton button(&f.session, QStringLiteral("button"));
        QTest::newRow("PushButton") << button.pushButton()->text() << marked("PushButton", "PushButton");

        RegistartionController registration(f.viewer.get(), f.projectDir(), QString());
        const QString phone = marked("RegistartionController", "Phone number");
        QTest::newRow("RegistartionController") << registration.form().value(0).title << phone;
        registration.start();
        // Nothing has been entered yet, so the value must be refused. The label read next has one
        // translation inside another: "<InputParameterController:Input field
        // <RegistartionController:Phone number>>".
        QVERIFY(!registration.acceptCurrentValue());
        QTest::newRow("InputParameterController")
            << labelText(widget<TextLabel>(*f.viewer, QStringLiteral("inputParameterView"), kTextLabel))
            << marked("InputParameterController", "Input field %1").arg(phone);
        registration.retire();
    }
    {
        ShownViewer f;
        QVERIFY(f.exposed);
        TemplatesController templates(f.viewer.get(), f.projectDir(), QString());
        templates.start();
        QTest::newRow("TemplatesController")
            << labelText(widget<TextLabel>(*f.viewer, TemplatesController::phoneView(), kTextLabel))
            << marked("TemplatesController", "Input phone number");
    }
    QTest::newRow("SessionManager") << SessionManager::macrosDescriptions().value(QStringLiteral("dealer.id"))
                                    << marked("SessionManager", "Dealer id");
    QTest::newRow("WidgetNames") << WidgetNames().description(QStringLiteral("commonCustomLabel"))
                                 << marked("WidgetNames", "Text");
    // With fewer than two animations the row gets an empty text and fails in the comparison,
    // instead of reading past the end of the list.
    const QList<AnimationDescription> animations = WidgetTransformator::animations(2);
    QTest::newRow("WidgetTransformator") << (animations.size() > 1 ? animations.at(1).title() : QString())
                                         << marked("WidgetTransformator", "From center point");
    QTest::newRow("ConnectionStatusWidget") << ConnectionStatusWidget().noConnectionMessage()
                                            << marked("ConnectionStatusWidget", "No connection");
}

void TestTranslations::titles()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestTranslations::everyClass_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
// The bare class name becomes the row's tag, which everyClass() reads back as the expected plain
// name. "Probe" needs no entry in any catalogue, because the translator above answers whatever
// text it is asked.
#define PELMARK_CLASS_ROW(name)                                                                              \
    QTest::newRow(#name) << QString::fromLatin1(                                                             \
        PELMARK_PREPEND_NAMESPACE(name)::staticMetaObject.className())                                       \
                         << PELMARK_PREPEND_NAMESPACE(name)::tr("Probe");
    PELMARK_PLUGIN_CLASSES(PELMARK_CLASS_ROW)
#undef PELMARK_CLASS_ROW
}

void TestTranslations::everyClass()
{
    QFETCH(QString, className);
    QFETCH(QString, text);
    // The class lives in the plug-in build's namespace, and its tr() asks its plain name.
    const QString plain = QString::fromLatin1(QTest::currentDataTag());
    QCOMPARE(className, QStringLiteral(PELMARK_NAMESPACE_PREFIX) + plain);
    QCOMPARE(text, QStringLiteral("<%1:Probe>").arg(plain));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
