// The stand-in's sample data walked in the preview as a new user walks it: the box data
// downloaded by the box data loader into a real database, the first sample project unpacked
// and opened, and every sample provider's parameter pages filled on the keyboard that the
// preview shows for them, up to Pay.

#include "appfolders.h"
#include "boxdataloader.h"
#include "dbtestsupport.h"
#include "formproject.h"
#include "formtestcontroller.h"
#include "formviewer.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "parameterlineedit.h"
#include "providerparameterdefaultcontroller.h"
#include "providersloader.h"
#include "pushbutton.h"
#include "samplepackages.h"
#include "sessionmanager.h"
#include "specialfileloader.h"
#include "standintestsupport.h"
#include "widgetscontroller.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace StandinTestSupport;

namespace {

// Enough providers for each kind of parameter page, the child parameter of every fourth
// provider among them.
constexpr int kProviders = 9;

// What a page of the parameter is filled with: the shortest value its expression takes.
QString shortestValue(const TerminalSampleData::SampleParameter& kind)
{
    // Any keyboard type other than "number" counts as letters, here and again on the page.
    const bool digits = QLatin1String(kind.keyboardType) == QLatin1String("number");
    QString value;
    // A minimum length of 4 gives "1234" or "abcd". The digits start again at 1 after 9, so 0
    // never occurs, and neighbouring characters differ, so a lost or swapped key shows in the
    // final comparison.
    for (int i = 0; i < kind.minLength; ++i)
        value += digits ? QChar(QLatin1Char(char('1' + i % 9))) : QChar(QLatin1Char(char('a' + i % 26)));
    return value;
}

// The sample kind of a parameter from its name: "paramN" is the parameter at position
// N - 1, "subN" the child parameter.
const TerminalSampleData::SampleParameter* sampleKind(const QString& name)
{
    // The anchors let only a whole name match: "param3" captures 3 and gives position 2, while
    // "sub3" falls through to the prefix test below.
    static const QRegularExpression parameter(QStringLiteral("^param([0-9]+)$"));
    const QRegularExpressionMatch match = parameter.match(name);
    if (match.hasMatch())
        return &TerminalSampleData::sampleParameter(match.captured(1).toInt() - 1);
    if (name.startsWith(QLatin1String("sub")))
        return &TerminalSampleData::kSampleDetail;
    // An unknown name gives null, which the walk reports as a failure together with that name.
    return nullptr;
}

// A missing widget counts as not shown. isVisible() also needs every parent to be visible, so a
// button on a hidden page does not pass. The walk dereferences the button only after this check.
bool shown(WidgetsController* screen, const QString& name)
{
    QWidget* widget = screen->getWidgetByName(name);
    return widget && widget->isVisible();
}

}  // namespace

class TestSampleWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyParameterPageOfEverySampleProvider();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TerminalStandin> m_standin;
};

void TestSampleWalk::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkSampleWalkTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The variable has to be set before the database is created at the end of this method, so that
    // the folders lie in the temporary directory.
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(m_dir.filePath(QStringLiteral("app"))));
    TerminalSampleOptions options;
    // The same constant bounds the loop of the walk, so each index there has a provider in the
    // sample data.
    options.providers = kProviders;
    options.providersWithImages = 0;
    m_standin = std::make_unique<TerminalStandin>(options);
    QVERIFY2(m_standin->start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin->errorString()));
    trustCertificates(m_standin->certificates());
    m_standin->makeCurrent();
    SpecialFileLoader::install();
    QVERIFY(DbTestSupport::createReadyDatabase());
}

void TestSampleWalk::cleanupTestCase()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_standin.reset();
}

// The steps build on each other: downloaded box data, an opened project, then one round per
// provider that types a value, presses Next or Pay and compares what the parameter holds. The
// first failed check leaves the method.
void TestSampleWalk::everyParameterPageOfEverySampleProvider()
{
    // The box data as the designer downloads it.
    {
        BoxDataLoader loader;
        // Both spies are attached before the download starts, so that even a signal emitted at
        // once is counted.
        QSignalSpy finished(&loader, &BoxDataLoader::allDownloadsFinished);
        QSignalSpy failed(&loader, &BoxDataLoader::error);
        loader.download();
        // Waiting for either signal ends the wait as soon as an error comes, not after the full 60
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 60000);
        // value(0) and value(1) give empty defaults when there was no error, so the message can be
        // built in either case.
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(1).toString()));
    }

    // The first sample project, unpacked by the project's own code and opened.
    const TerminalSampleData& data = m_standin->service().data();
    bool found = false;
    const QByteArray package = data.fileContent(data.fileId(QStringLiteral("form"), 0), &found);
    QVERIFY(found);
    const QString archive = m_dir.filePath(QStringLiteral("sample.forms"));
    {
        // The file is closed at the end of this block, which flushes it to disk before the project
        // opens the archive.
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(package), qint64(package.size()));
    }
    SessionManager session;
    FormProject project(&session);
    const QString folder = m_dir.filePath(QStringLiteral("project"));
    QVERIFY2(project.extract(archive, folder), qPrintable(project.errorString()));
    QVERIFY2(project.load(folder + QLatin1Char('/') + QLatin1String(SamplePackages::kProjectFileName)),
             qPrintable(project.errorString()));
    project.setCurrentLocale(QStringLiteral("en_US"));
    session.setCurrentProject(&project);

    FormViewer viewer(&session, false);
    viewer.setScreenWidth(1024);
    viewer.setScreenHeight(768);
    viewer.show();
    // A line edit receives the keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(&viewer);
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    FormTestController preview(&session);
    preview.setFormViewer(&viewer);

    ProvidersLoader providers(nullptr);
    for (int index = 0; index < kProviders; ++index) {
        const qint64 id = data.providerId(index);
        Provider provider;
        QVERIFY(providers.providerById(provider, id, false));
        preview.showProviderParametersPage(provider, ProviderFormProfileItem());
        ProviderParameterDefaultController* parameters = preview.defaultParametersController();
        QVERIFY(parameters);
        WidgetsController* screen = viewer.widgetsController(FormTestController::parametersScreen());
        QVERIFY(screen);
        int paid = 0;
        const auto counted = [&paid] { ++paid; };
        // The lambda refers to the local counter while the connection would live on with the test
        // object, so both connections are cut at the end of the round.
        const QMetaObject::Connection finished
            = connect(parameters, &ProviderParameterBaseController::finished, this, counted);
        const QMetaObject::Connection toSum
            = connect(parameters, &ProviderParameterBaseController::inputPaySumm, this, counted);
        auto* digital = qobject_cast<KeyboardDigital*>(
            screen->getWidgetByName(QStringLiteral("dkbProviderParameters")));
        auto* full
            = qobject_cast<KeyboardFull*>(screen->getWidgetByName(QStringLiteral("fkbProviderParameters")));
        QVERIFY(digital && full);

        // One page per parameter; a parameter with a child parameter (the last one of every
        // fourth provider) is entered on the child's page.
        const int pages = data.options().parametersPerProvider;
        QStringList walked;
        for (int page = 0; page < pages; ++page) {
            const QString where = QStringLiteral("provider %1, page %2").arg(id).arg(page + 1);
            // Asked for again on each page, since pressing Next moves on to another parameter.
            ProviderParameter* parameter = parameters->parameterOnPage();
            QVERIFY2(parameter, qPrintable(where));
            walked << parameter->name();
            const TerminalSampleData::SampleParameter* kind = sampleKind(parameter->name());
            QVERIFY2(kind, qPrintable(where + QStringLiteral(": ") + parameter->name()));
            // Digits are typed on the digital keyboard, letters on the full one.
            const bool digits = QLatin1String(kind->keyboardType) == QLatin1String("number");
            QVERIFY2(digital->isVisible() == digits, qPrintable(where));
            QVERIFY2(full->isVisible() == !digits, qPrintable(where));
            ParameterLineEdit* field = parameters->field();
            QVERIFY2(field, qPrintable(where));
            field->lineEdit()->setFocus();
            const QString value = shortestValue(*kind);
            for (const QChar c : value) {
                QPushButton* key = nullptr;
                if (digits) {
                    key = digital->findChild<QPushButton*>(QStringLiteral("pbDigitalKb") + c);
                } else {
                    // Letter keys are found by their caption, which must equal the lower-case
                    // letter exactly; digit keys have object names such as "pbDigitalKb1".
                    for (QPushButton* button : full->findChildren<QPushButton*>()) {
                        if (button->text() == QString(c))
                            key = button;
                    }
                }
                QVERIFY2(key, qPrintable(where + QStringLiteral(": no key ") + c));
                key->click();
            }
            const bool last = page == pages - 1;
            const QString next = last ? QStringLiteral("btnProviderParametersPay")
                                      : QStringLiteral("btnProviderParametersNext");
            // The button appearing is the sign that the typed value is accepted. With three pages,
            // Next is expected on the first two and Pay on the third.
            QVERIFY2(shown(screen, next),
                     qPrintable(where
                                + QStringLiteral(": \"%1\" typed as \"%2\" is not taken")
                                      .arg(value, field->lineEdit()->displayText())));
            qobject_cast<PushButton*>(screen->getWidgetByName(next))->pushButton()->click();
            // Lets queued work of the click finish before the value is read.
            QCoreApplication::processEvents();
            QCOMPARE(parameter->value(), value);
        }
        // With three pages, providers 0, 4 and 8 end on "sub3" and the others on "param3".
        QCOMPARE(walked.last(), QStringLiteral("%1%2").arg(index % 4 == 0 ? "sub" : "param").arg(pages));
        // Both signals feed one counter, so exactly one of them may come, once per provider.
        QVERIFY2(paid == 1,
                 qPrintable(QStringLiteral("provider %1 walked %2").arg(id).arg(walked.join(' '))));
        disconnect(finished);
        disconnect(toSum);
    }
}

QTEST_MAIN(TestSampleWalk)
#include "tst_samplewalk.moc"
