// Image, text browser and scene element; GIF and sound widgets; the Flash widget with its
// controller, wrapper page and embed script in a real web view.

#include "clock.h"
#include "customimage.h"
#include "gifimage.h"
#include "kioskfixture.h"
#include "singlesceneelement.h"
#include "soundcontroller.h"
#include "soundfileplayer.h"
#include "swfcontroller.h"
#include "swfwidget.h"
#include "textbrowser.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMediaPlayer>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QUrlQuery>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>
#include <QtTest>

// Drives the media widgets through the setters a form would use, then inspects the labels, movies,
// timers and web views they build. Files are first put into the project's folders of a
// KioskFixture, because the widgets resolve their names there through the session. Tests of delays
// hold a Clock::DrivenScope and move time with Clock::advance(), so a minute passes at once and
// limits can be checked to the millisecond. The Flash tests also lend the session a SwfController,
// whose folder receives the copied movies that the wrapper page loads.
PELMARK_USE_NAMESPACE

namespace {

// The data folder hangs on the environment variable PELMARK_TEST_SOURCE_DIR. If it is unset the
// path starts at "/data/", and initTestCase() stops the run.
QString dataFile(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("PELMARK_TEST_SOURCE_DIR")) + QStringLiteral("/data/") + name;
}

// Truncation matters where a test overwrites a file with other contents. The result is true only
// if every byte was accepted, and the file is closed on return, so a reader afterwards sees it
// complete.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a missing copy fails a comparison with the
// expected bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the script in the page's main frame and returns its result as text; a script without a
// result gives an empty string.
QString evaluate(QWebView* view, const QString& script)
{
    return view->page()->mainFrame()->evaluateJavaScript(script).toString();
}

}  // namespace

class TestMediaWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void customImage();
    void textBrowserForm();
    void textBrowserScrolling();
    void singleSceneElement();

    void gifPlaysAndScales();
    void gifRestartsAndReloads();
    void gifRefusesOtherFolders();
    void soundFilePlayer();
    void soundThroughTheSession();

    void swfController();
    void swfDebouncedReload();
    void swfWrapperPageInTheView();
    void swfHtmlWinsAndRestarts();
    void swfMissingMovieAndCopies();
    void swfViewsStayInTheFolder();
};

void TestMediaWidgets::initTestCase()
{
    // A failure in initTestCase() keeps the other tests from running, so missing test data is
    // reported once here and not as a series of puzzling GIF failures.
    QVERIFY(QFile::exists(dataFile(QStringLiteral("anim.gif"))));
}

void TestMediaWidgets::customImage()
{
    CustomImage image(QStringLiteral("logoImage"));
    QCOMPARE(image.objectName(), QStringLiteral("CustomImage"));
    QCOMPARE(image.size(), QSize(400, 300));
    // The given name goes to the inner label, while the outer widget keeps its class name. Code
    // that looks for a form's element by name therefore finds the label.
    QCOMPARE(image.label()->objectName(), QStringLiteral("logoImage"));
    QCOMPARE(image.label()->text(), QString());
    QCOMPARE(image.layout()->objectName(), QStringLiteral("verticalLayout"));
    CustomImage unnamed{QString()};
    QCOMPARE(unnamed.label()->objectName(), QString());
}

void TestMediaWidgets::textBrowserForm()
{
    KioskFixture fixture;
    // The name serves as a prefix for the children: Browser, LbUp, LbDown and Box are appended to
    // it.
    TextBrowser editor(&fixture.session, QStringLiteral("informationViewTextBrowser"));
    QCOMPARE(editor.objectName(), QStringLiteral("TextBrowser"));
    QCOMPARE(editor.size(), QSize(650, 498));
    QCOMPARE(editor.browser()->objectName(), QStringLiteral("informationViewTextBrowserBrowser"));
    QCOMPARE(editor.panel().up->objectName(), QStringLiteral("informationViewTextBrowserLbUp"));
    QCOMPARE(editor.panel().down->objectName(), QStringLiteral("informationViewTextBrowserLbDown"));
    QCOMPARE(editor.panel().box->objectName(), QStringLiteral("informationViewTextBrowserBox"));
    QCOMPARE(editor.panel().up->text(), QStringLiteral("Up"));
    // With the scroll bar hidden, the Up and Down labels take over scrolling, and links in the
    // text do not navigate.
    QCOMPARE(editor.browser()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!editor.browser()->openLinks());
    QVERIFY(!editor.browser()->openExternalLinks());
    QCOMPARE(editor.buttonsPercentSize(), 10);

    // The flag is set before the next browser is built, which then has no captions on its buttons.
    // Without a session, as in alone, the captions appear as they do in the editor.
    fixture.session.setIsFormViewerRun(true);
    TextBrowser viewer(&fixture.session, QStringLiteral("b"));
    QCOMPARE(viewer.panel().up->text(), QString());
    QCOMPARE(viewer.panel().down->text(), QString());
    TextBrowser alone(nullptr, QStringLiteral("c"));
    QCOMPARE(alone.panel().down->text(), QStringLiteral("Down"));

    QWidget host;
    TextBrowser sized(nullptr, QStringLiteral("s"), &host);
    // The button size follows the width: 10 % of 99 is 9.9, cut to 9. The height of 300 would have
    // given 30.
    sized.setGeometry(0, 0, 99, 300);
    // Showing the host and handling events delivers the resize from which the button sizes are
    // worked out.
    host.show();
    QCoreApplication::processEvents();
    QCOMPARE(sized.panel().up->minimumSize(), QSize(9, 9));
    sized.setButtonsPercentSize(0);
    QCOMPARE(sized.panel().down->minimumSize(), QSize(0, 0));
    // No range check: a form's 150 % stays 150 %.
    sized.setButtonsPercentSize(150);
    QCOMPARE(sized.buttonsPercentSize(), 150);
    // 150 % of 99 is 148.5, again cut down to a whole pixel, 148.
    QCOMPARE(sized.panel().down->minimumSize(), QSize(148, 148));
}

void TestMediaWidgets::textBrowserScrolling()
{
    QWidget host;
    host.resize(500, 400);
    TextBrowser browser(nullptr, QStringLiteral("b"), &host);
    browser.setGeometry(0, 0, 400, 200);
    QString text;
    // Two hundred paragraphs make the text far taller than the 200-pixel browser. Both %1 in the
    // template take the same number.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("<p>Line %1 <a href=\"http://example.invalid/%1\">link</a></p>").arg(i);
    browser.browser()->setHtml(text);
    host.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = browser.browser()->verticalScrollBar();
    // The range has to exceed the 200 reached below, or a step could be cut short by the end of
    // the text and still look right.
    QVERIFY(bar->maximum() > 300);
    // Already at the top, Up leaves the value at 0 and does not go below it.
    QTest::mousePress(browser.panel().up, Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
    // One press moves by 100. Releasing the button and moving the mouse afterwards add nothing.
    QTest::mousePress(browser.panel().down, Qt::LeftButton);
    QCOMPARE(bar->value(), 100);
    QTest::mouseRelease(browser.panel().down, Qt::LeftButton);
    QTest::mouseMove(browser.panel().down);
    QCOMPARE(bar->value(), 100);
    // A double click moves by one step: its first press; the double-click event itself not.
    QTest::mousePress(browser.panel().down, Qt::LeftButton);
    QTest::mouseRelease(browser.panel().down, Qt::LeftButton);
    QTest::mouseDClick(browser.panel().down, Qt::LeftButton);
    QCOMPARE(bar->value(), 200);
    QTest::mousePress(browser.panel().up, Qt::LeftButton);
    QCOMPARE(bar->value(), 100);
    // At the very end a further step down is held at the maximum.
    bar->setValue(bar->maximum());
    QTest::mousePress(browser.panel().down, Qt::LeftButton);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestMediaWidgets::singleSceneElement()
{
    SingleSceneElement element;
    QCOMPARE(element.objectName(), QStringLiteral("SingleSceneElement"));
    QCOMPARE(element.focusPolicy(), Qt::NoFocus);
    QCOMPARE(element.view()->objectName(), QStringLiteral("singleSceneView"));
    QCOMPARE(element.view()->frameShape(), QFrame::NoFrame);
}

void TestMediaWidgets::gifPlaysAndScales()
{
    KioskFixture fixture;
    // The animation is copied into the project's GIF folder because setFileName() takes a bare
    // name and looks for it there.
    QVERIFY(QFile::copy(dataFile(QStringLiteral("anim.gif")),
                        fixture.project.gifDir() + QStringLiteral("a.gif")));
    QWidget host;
    host.resize(600, 600);
    GifImage gif(&fixture.session, QStringLiteral("adGif"), &host);
    gif.setGeometry(0, 0, 400, 300);
    // The host is shown and laid out before a file is set, so the first movie can already be
    // scaled to 400 by 300.
    host.show();
    QCoreApplication::processEvents();
    QCOMPARE(gif.objectName(), QStringLiteral("GifImage"));
    QCOMPARE(gif.label()->objectName(), QStringLiteral("adGif"));
    QVERIFY(!gif.movie());
    gif.setFileName(QStringLiteral("a.gif"));
    QCOMPARE(gif.fileName(), QStringLiteral("a.gif"));
    QVERIFY(gif.movie());
    // The widget is the movie's parent, so a movie still in use is destroyed with it.
    QCOMPARE(gif.movie()->parent(), &gif);
    QCOMPARE(gif.label()->movie(), gif.movie());
    QCOMPARE(gif.movie()->state(), QMovie::Running);
    QCOMPARE(gif.movie()->scaledSize(), QSize(400, 300));
    QVERIFY(gif.resetTimer().isActive());
    // The animation is due for a restart after 60000 ms, one minute.
    QCOMPARE(gif.resetTimer().interval(), 60000);
    // Squeezed into the new size, whatever the animation's proportions.
    gif.setGeometry(0, 0, 200, 100);
    QCoreApplication::processEvents();
    // The size went from 4:3 to 2:1 and the running movie followed, without the file being set
    // again.
    QCOMPARE(gif.movie()->scaledSize(), QSize(200, 100));
    // An empty name clears the animation and stops the restart.
    QPointer<QMovie> old = gif.movie();
    gif.setFileName(QString());
    QVERIFY(!gif.movie());
    QVERIFY(!gif.resetTimer().isActive());
    // The dropped movie is gone at the latest once pending deferred deletes are delivered; a movie
    // merely detached from the label would survive this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
}

void TestMediaWidgets::gifRestartsAndReloads()
{
    // Declared before the widget, so that the widget's timer is created and started under the
    // driven clock.
    Clock::DrivenScope driven;
    KioskFixture fixture;
    QVERIFY(QFile::copy(dataFile(QStringLiteral("anim.gif")),
                        fixture.project.gifDir() + QStringLiteral("a.gif")));
    GifImage gif(&fixture.session, QStringLiteral("g"));
    gif.setFileName(QStringLiteral("a.gif"));
    QPointer<QMovie> first = gif.movie();
    QVERIFY(first);
    // The same name again loads anew, from the first frame.
    gif.setFileName(QStringLiteral("a.gif"));
    // Should the old movie be deleted already, first.data() is null, and the comparison then still
    // demands that a new movie exists.
    QVERIFY(gif.movie() != first.data());
    QCOMPARE(gif.movie()->currentFrameNumber(), 0);
    QPointer<QMovie> second = gif.movie();
    // 59999 ms leave the movie alone and one more completes the 60000. Checking both sides pins
    // the interval exactly.
    Clock::advance(59999);
    QCOMPARE(gif.movie(), second.data());
    Clock::advance(1);
    QVERIFY(gif.movie());
    QVERIFY(gif.movie() != second.data());
    QCOMPARE(gif.movie()->state(), QMovie::Running);
    // The timer runs on after a restart, so the animation is renewed again and again and not just
    // once.
    QVERIFY(gif.resetTimer().isActive());
}

void TestMediaWidgets::gifRefusesOtherFolders()
{
    KioskFixture fixture;
    const QString outside = fixture.dir.path() + QStringLiteral("/outside.gif");
    QVERIFY(QFile::copy(dataFile(QStringLiteral("anim.gif")), outside));
    GifImage gif(&fixture.session, QStringLiteral("g"));
    // A relative path leading out, an absolute path and a name without a file all end alike: no
    // movie and no running timer. The file outside does exist, so the absolute path is refused for
    // where it points and not for being absent.
    for (const QString& name :
         {QStringLiteral("../../outside.gif"), outside, QStringLiteral("missing.gif")}) {
        gif.setFileName(name);
        QVERIFY2(!gif.movie(), qPrintable(name));
        QVERIFY(!gif.resetTimer().isActive());
    }
    // A session without an open project has no GIF folder to look in, so a plain name finds
    // nothing either.
    SessionManager noProject;
    GifImage alone(&noProject, QStringLiteral("g"));
    alone.setFileName(QStringLiteral("a.gif"));
    QVERIFY(!alone.movie());
}

void TestMediaWidgets::soundFilePlayer()
{
    KioskFixture fixture;
    QWidget host;
    SoundFilePlayer editor(&fixture.session, &host);
    QCOMPARE(editor.objectName(), QStringLiteral("SoundFilePlayer"));
    QCOMPARE(editor.size(), QSize(90, 90));
    QCOMPARE(editor.label()->objectName(), QStringLiteral("label"));
    QVERIFY(editor.label()->hasScaledContents());
    QVERIFY(!editor.label()->pixmap(Qt::ReturnByValue).isNull());
    // isHidden() tells whether the widget itself was hidden, so it works although the host is
    // never shown. The icon marks the place in the editor; in the form viewer the widget hides
    // itself.
    QVERIFY(!editor.isHidden());
    fixture.session.setIsFormViewerRun(true);
    SoundFilePlayer viewer(&fixture.session, &host);
    QVERIFY(viewer.isHidden());
    // Without a session the label gets no icon, and building the widget still succeeds.
    SoundFilePlayer alone(nullptr);
    QVERIFY(alone.label()->pixmap(Qt::ReturnByValue).isNull());
    // The file's name and its uid are kept apart; soundThroughTheSession() shows that the path is
    // built from the uid.
    editor.setFile(QStringLiteral("Welcome.mp3"));
    editor.setUid(QStringLiteral("3f2a.mp3"));
    QCOMPARE(editor.file(), QStringLiteral("Welcome.mp3"));
    QCOMPARE(editor.uid(), QStringLiteral("3f2a.mp3"));
}

void TestMediaWidgets::soundThroughTheSession()
{
    KioskFixture fixture;
    const QString folder = fixture.dir.path() + QStringLiteral("/sound");
    QVERIFY(QDir().mkpath(folder));
    // Three bytes will do, because the test looks at what the player is asked to open and not at
    // what is heard.
    QVERIFY(writeBytes(folder + QStringLiteral("/3f2a.mp3"), QByteArrayLiteral("ID3")));
    SoundFilePlayer player(&fixture.session);
    player.setUid(QStringLiteral("3f2a.mp3"));
    const QString path = player.soundFilePath(folder);
    QCOMPARE(path, folder + QStringLiteral("/3f2a.mp3"));
    // The uid comes from a form: only a plain name inside the sound folder is played.
    player.setUid(QStringLiteral("../sound/3f2a.mp3"));
    // This path leads back to the very file that was accepted above. It is still refused with an
    // empty result, so the form of the name counts and not just its target.
    QCOMPARE(player.soundFilePath(folder), QString());
    player.setUid(QStringLiteral("missing.mp3"));
    QCOMPARE(player.soundFilePath(folder), QString());

    SoundController* sound = fixture.session.soundController();
    sound->playFile(path);
    // The player is found as a child of the controller, which shows that playFile() created
    // exactly one and gave it the controller as its parent.
    const QList<QMediaPlayer*> players = sound->findChildren<QMediaPlayer*>();
    QCOMPARE(players.size(), 1);
    QCOMPARE(players.first()->media().request().url(), QUrl::fromLocalFile(path));
    QCOMPARE(players.first()->volume(), 100);
}

void TestMediaWidgets::swfController()
{
    // Kept outside the inner scope so that the path can still be checked after the controller has
    // been destroyed.
    QString folder;
    {
        SwfController controller;
        folder = controller.folderPath();
        QVERIFY(QDir(folder).exists());
        QCOMPARE(controller.wrapperPath(), folder + QStringLiteral("/swfWrapper.html"));
        const QByteArray page = readBytes(controller.wrapperPath());
        // The page carries the "saved from url" mark known from Internet Explorer, where the
        // number in brackets is the length of the address: about:internet has 14 characters.
        QVERIFY(page.contains("saved from url=(0014)about:internet"));
        QVERIFY(page.contains("XHTML 1.0 Transitional"));
        QVERIFY(QFile::exists(folder + QStringLiteral("/swfobject.js")));

        QTemporaryDir source;
        const QString movie = source.path() + QStringLiteral("/intro.swf");
        QVERIFY(writeBytes(movie, QByteArrayLiteral("FWS first")));
        QVERIFY(controller.addFile(movie));
        QCOMPARE(readBytes(folder + QStringLiteral("/intro.swf")), QByteArrayLiteral("FWS first"));
        // The same movie stays; a changed movie replaces its copy.
        QVERIFY(controller.addFile(movie));
        // The source changes under an unchanged name. The second addFile() above found nothing
        // new, while the next one must replace the copy.
        QVERIFY(writeBytes(movie, QByteArrayLiteral("FWS second version")));
        QVERIFY(controller.addFile(movie));
        QCOMPARE(readBytes(folder + QStringLiteral("/intro.swf")), QByteArrayLiteral("FWS second version"));
        // A source that does not exist is reported by false.
        QVERIFY(!controller.addFile(source.path() + QStringLiteral("/missing.swf")));
    }
    // The folder goes with the controller.
    QVERIFY(!QDir(folder).exists());
}

void TestMediaWidgets::swfDebouncedReload()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    SwfController controller;
    // The session merely points to the controller, which the test owns. It is set before the
    // widget needs it to copy a movie.
    fixture.session.setSwfController(&controller);
    QVERIFY(writeBytes(fixture.project.swfDir() + QStringLiteral("m.swf"), QByteArrayLiteral("FWS")));
    SwfWidget swf(&fixture.session, QStringLiteral("adSwf"));
    QCOMPARE(swf.objectName(), QStringLiteral("SwfWidget"));
    QCOMPARE(swf.box()->objectName(), QStringLiteral("adSwfBox"));
    QVERIFY(!swf.view());
    // The factory's four setters give one view, 400 ms after the last.
    swf.setFileName(QStringLiteral("m.swf"));
    // These setters all run at the same moment of the driven clock, so the 400 ms count from here;
    // no view exists until they have passed.
    swf.setHtml(QString());
    swf.setResetTimeout(0);
    swf.setBgcolor(QStringLiteral("#102030"));
    QVERIFY(!swf.view());
    Clock::advance(399);
    QVERIFY(!swf.view());
    Clock::advance(1);
    QPointer<QWebView> view = swf.view();
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("adSwfWeb"));
    QCOMPARE(view->parentWidget(), swf.box());
    // The reload timer has fired once and stopped. With a reset timeout of 0 there is no periodic
    // rebuild either, so the same view is still there 5000 ms later.
    QVERIFY(!swf.reloadTimer().isActive());
    Clock::advance(5000);
    QCOMPARE(swf.view(), view.data());
    // The movie was copied beside the wrapper page and the query names it.
    QVERIFY(QFile::exists(controller.folderPath() + QStringLiteral("/m.swf")));
    // requestedUrl() is known as soon as loading is asked for, so the test need not wait for the
    // page.
    const QUrl url = view->page()->mainFrame()->requestedUrl();
    QCOMPARE(url.toLocalFile(), controller.wrapperPath());
    const QUrlQuery query(url);
    // FullyDecoded undoes the percent-encoding. The # of the colour has to be encoded in the
    // address, or the rest would be taken for a fragment.
    QCOMPARE(query.queryItemValue(QStringLiteral("fileName"), QUrl::FullyDecoded), QStringLiteral("m.swf"));
    QCOMPARE(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded), QStringLiteral("#102030"));
    QVERIFY(!view->page()->settings()->testAttribute(QWebSettings::DeveloperExtrasEnabled));
}

void TestMediaWidgets::swfWrapperPageInTheView()
{
    KioskFixture fixture;
    SwfController controller;
    fixture.session.setSwfController(&controller);
    // The wrapper page needs JavaScript for its embed script. Developer extras are switched on
    // globally so that the check below shows the view turning them off for itself.
    QWebSettings::globalSettings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    QWebSettings::globalSettings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);
    // A name with every character that could break the query or the movie's address.
    const QString name = QStringLiteral("a&b=c#d%20+e ü;x?.swf");
    QVERIFY(writeBytes(fixture.project.swfDir() + name, QByteArrayLiteral("FWS")));
    // The first pass leaves the colour empty. The second smuggles "&color=red" into it, which
    // would become a second query item if it were not encoded.
    for (const QString& colour : {QString(), QStringLiteral("#123456&color=red")}) {
        Clock::DrivenScope driven;
        SwfWidget swf(&fixture.session, QStringLiteral("w"));
        swf.resize(320, 240);
        swf.show();
        swf.setFileName(name);
        swf.setBgcolor(colour);
        // The driven clock covers just the reload delay. The page itself loads in the real event
        // loop, awaited below for up to ten seconds.
        Clock::advance(400);
        QWebView* view = swf.view();
        QVERIFY(view);
        QSignalSpy loaded(view, &QWebView::loadFinished);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QVERIFY(!view->page()->settings()->testAttribute(QWebSettings::DeveloperExtrasEnabled));
        // The embed script replaced the placeholder by the movie's object.
        QCOMPARE(evaluate(view, QStringLiteral("document.getElementById('applicationBasic').tagName")),
                 QStringLiteral("OBJECT"));
        // The script writes the movie's address percent-encoded. Decoding it once must give the
        // name exactly, including the literal "%20", which would turn into a space if it were
        // decoded twice.
        QCOMPARE(evaluate(view,
                          QStringLiteral("decodeURIComponent(document.getElementById('applicationBasic')"
                                         ".getAttribute('data'))")),
                 name);
        // The selector also demands that the object lies inside flashContent, which the lookup by
        // id alone would not show.
        QWebElement object
            = view->page()->mainFrame()->findFirstElement(QStringLiteral("#flashContent object"));
        QVERIFY(!object.isNull());
        QCOMPARE(object.attribute(QStringLiteral("type")), QStringLiteral("application/x-shockwave-flash"));
        QCOMPARE(object.attribute(QStringLiteral("width")), QStringLiteral("100%"));
        QCOMPARE(object.attribute(QStringLiteral("height")), QStringLiteral("100%"));
        QCOMPARE(object.attribute(QStringLiteral("name")), QStringLiteral("applicationBasic"));
        QCOMPARE(object.attribute(QStringLiteral("align")), QStringLiteral("middle"));
        // Reads the value of the named param child. A missing param gives an empty string and so
        // fails the comparison.
        const auto param = [&](const QString& paramName) {
            return object.findFirst(QStringLiteral("param[name=\"%1\"]").arg(paramName))
                .attribute(QStringLiteral("value"));
        };
        QCOMPARE(param(QStringLiteral("wmode")), QStringLiteral("opaque"));
        QCOMPARE(param(QStringLiteral("quality")), QStringLiteral("high"));
        QCOMPARE(param(QStringLiteral("allowscriptaccess")), QStringLiteral("sameDomain"));
        // An empty colour gives white; a colour with a separator stays one value.
        QCOMPARE(param(QStringLiteral("bgcolor")), colour.isEmpty() ? QStringLiteral("#FFFFFF") : colour);
        QCOMPARE(
            evaluate(view,
                     QStringLiteral("getComputedStyle(document.getElementById('flashContent')).display")),
            QStringLiteral("block"));
        // The alpha of 0 makes the page body fully transparent; the red component is not seen.
        QCOMPARE(evaluate(view, QStringLiteral("getComputedStyle(document.body).backgroundColor")),
                 QStringLiteral("rgba(255, 0, 0, 0)"));
    }
    // Global web settings hold for the whole process, so they are put back for the tests that
    // follow.
    QWebSettings::globalSettings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
}

void TestMediaWidgets::swfHtmlWinsAndRestarts()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    SwfController controller;
    fixture.session.setSwfController(&controller);
    QVERIFY(writeBytes(fixture.project.swfDir() + QStringLiteral("m.swf"), QByteArrayLiteral("FWS")));
    SwfWidget swf(&fixture.session, QStringLiteral("w"));
    // Both a movie and HTML are set before the delay runs out, so the single reload has to choose
    // between them, and it takes the HTML.
    swf.setFileName(QStringLiteral("m.swf"));
    swf.setHtml(QStringLiteral("<p id=\"hello\">Hello</p>"));
    Clock::advance(400);
    QWebView* html = swf.view();
    QVERIFY(html);
    // HTML set directly has no address of its own, which tells it from the wrapper page with its
    // local file address.
    QVERIFY(html->url().isEmpty() || html->url() == QUrl(QStringLiteral("about:blank")));
    QCOMPARE(html->page()->mainFrame()->findFirstElement(QStringLiteral("#hello")).toPlainText(),
             QStringLiteral("Hello"));
    // Clearing the HTML brings the movie back.
    swf.setHtml(QString());
    Clock::advance(400);
    QVERIFY(swf.view() != html);
    QCOMPARE(swf.view()->page()->mainFrame()->requestedUrl().toLocalFile(), controller.wrapperPath());

    // Every resetTimeout seconds the view is built anew, 400 ms after the tick.
    swf.setResetTimeout(5);
    QVERIFY(swf.autoResetTimer().isActive());
    QCOMPARE(swf.autoResetTimer().interval(), 5000);
    QPointer<QWebView> before = swf.view();
    // The tick at 5000 ms does not replace the view; it starts the usual 400 ms delay. The
    // unchanged view also shows that setResetTimeout() scheduled no reload itself, which would
    // have come after 400 ms.
    Clock::advance(5000);
    QCOMPARE(swf.view(), before.data());
    Clock::advance(400);
    QVERIFY(swf.view() != before.data());
    before = swf.view();
    // The clock goes from 5400 to 10800 ms. The next tick is due at 10000 and its new view at
    // 10400, so the rebuild repeats.
    Clock::advance(5400);
    QVERIFY(swf.view() != before.data());
    // A negative timeout stops the periodic rebuild and is kept as given. The 20000 ms below would
    // have held four periods.
    swf.setResetTimeout(-1);
    QVERIFY(!swf.autoResetTimer().isActive());
    before = swf.view();
    Clock::advance(20000);
    QCOMPARE(swf.view(), before.data());
    QCOMPARE(swf.resetTimeout(), -1);
}

void TestMediaWidgets::swfMissingMovieAndCopies()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    SwfController controller;
    fixture.session.setSwfController(&controller);
    SwfWidget swf(&fixture.session, QStringLiteral("w"));
    // A name without a file yields neither a view nor an empty copy beside the wrapper page.
    swf.setFileName(QStringLiteral("missing.swf"));
    Clock::advance(400);
    QVERIFY(!swf.view());
    QVERIFY(!QFile::exists(controller.folderPath() + QStringLiteral("/missing.swf")));
    // A name that leads out of the project's Flash folder is not resolved or copied.
    QVERIFY(writeBytes(fixture.dir.path() + QStringLiteral("/secret.swf"), QByteArrayLiteral("FWS")));
    swf.setFileName(QStringLiteral("../../secret.swf"));
    Clock::advance(400);
    QVERIFY(!swf.view());
    QVERIFY(!QFile::exists(controller.folderPath() + QStringLiteral("/secret.swf")));

    // A movie replaced in the project under the same name is copied again.
    const QString movie = fixture.project.swfDir() + QStringLiteral("m.swf");
    QVERIFY(writeBytes(movie, QByteArrayLiteral("FWS one")));
    swf.setFileName(QStringLiteral("m.swf"));
    QVERIFY(writeBytes(movie, QByteArrayLiteral("FWS two")));
    // The clock is not advanced before the copy is read, so setFileName() copies at once and does
    // not leave it to the delayed reload. Both versions are seven bytes long, so comparing sizes
    // alone would miss the change.
    swf.setFileName(QStringLiteral("m.swf"));
    QCOMPARE(readBytes(controller.folderPath() + QStringLiteral("/m.swf")), QByteArrayLiteral("FWS two"));

    // Without a controller nothing is shown.
    fixture.session.setSwfController(nullptr);
    SwfWidget alone(&fixture.session, QStringLiteral("a"));
    alone.setFileName(QStringLiteral("m.swf"));
    Clock::advance(400);
    QVERIFY(!alone.view());
}

void TestMediaWidgets::swfViewsStayInTheFolder()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    SwfController controller;
    fixture.session.setSwfController(&controller);
    QVERIFY(writeBytes(fixture.project.swfDir() + QStringLiteral("m.swf"), QByteArrayLiteral("FWS")));
    QVERIFY(writeBytes(fixture.dir.path() + QStringLiteral("/private.txt"), QByteArrayLiteral("secret")));
    SwfWidget swf(&fixture.session, QStringLiteral("w"));
    swf.setFileName(QStringLiteral("m.swf"));
    Clock::advance(400);
    // Requests go through the page's own network manager, so they meet the same rules as anything
    // the page loads.
    QNetworkAccessManager* manager = swf.view()->page()->networkAccessManager();
    // Fetches an address and returns the error with the body. A reply can be finished already, and
    // waiting for a signal that has passed would cost the full five seconds.
    const auto fetch = [&](const QUrl& url) {
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(5000);
        return std::make_pair(reply->error(), reply->readAll());
    };
    // The movie inside the folder is the control case: it proves that the manager delivers files
    // at all, so the refusals below mean something.
    const auto inside = fetch(QUrl::fromLocalFile(controller.folderPath() + QStringLiteral("/m.swf")));
    QCOMPARE(inside.first, QNetworkReply::NoError);
    QCOMPARE(inside.second, QByteArrayLiteral("FWS"));
    // The second path begins with the permitted folder and climbs out of it, so comparing the
    // start of the raw path would not be enough. The network and the program's built-in resources
    // are closed to the page as well.
    for (const QUrl& url : {QUrl::fromLocalFile(fixture.dir.path() + QStringLiteral("/private.txt")),
                            QUrl::fromLocalFile(controller.folderPath() + QStringLiteral("/../private.txt")),
                            QUrl(QStringLiteral("http://127.0.0.1:9/x.png")),
                            QUrl(QStringLiteral("qrc:/swf/resources/swf/swfobject.js"))}) {
        const auto refused = fetch(url);
        // ContentAccessDenied shows a refusal by rule; a missing file or a failed connection would
        // report a different error. No bytes may come along with it.
        QCOMPARE(refused.first, QNetworkReply::ContentAccessDenied);
        QVERIFY(refused.second.isEmpty());
    }
}

QTEST_MAIN(TestMediaWidgets)
#include "tst_mediawidgets.moc"
