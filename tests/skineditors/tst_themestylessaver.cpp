// The write of the skin style editor's Save without a window, over a real skin folder: the
// edits reach the skin and its styles file together, and a failed step leaves the skin's
// styles and bindings exactly as they were.

#include "skintestsupport.h"
#include "themestylessaver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantMap>

PELMARK_USE_NAMESPACE
using namespace SkinTestSupport;

Q_DECLARE_METATYPE(ThemeStylesSaver::Step)

using Styles = QMap<QString, WidgetStyle>;
using Bindings = QMap<QString, QString>;

namespace {

WidgetStyle coloured(const QString& colour)
{
    WidgetStyle style;
    style.setColor(colour);
    return style;
}

// The styles as comparable values.
QVariantMap values(const Styles& styles)
{
    QVariantMap map;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        map.insert(it.key(), WidgetStyle::toVariantMap(it.value()));
    return map;
}

// What the skin holds in memory: its three style maps and its bindings.
QVariantList live(TerminalTheme* theme)
{
    QVariantMap bindings;
    const Bindings bound = theme->widgetCustomStyles();
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        bindings.insert(it.key(), it.value());
    return {values(theme->mainStyles()), values(theme->subStyles()), values(theme->customStyles()), bindings};
}

}  // namespace

class TestThemeStylesSaver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stageAndWrite();
    void failure_data();
    void failure();

private:
    // The edits of an editor that recoloured the labels, gave the button "Back" a style,
    // and removed the custom style "Labels/@/Big" (and, by mistake, a key without a name).
    static ThemeStylesSaver::Edits edits();

    QTemporaryDir m_data;
    std::unique_ptr<KioskFixture> kiosk;
    TerminalTheme* theme = nullptr;
};

void TestThemeStylesSaver::initTestCase()
{
    QVERIFY(m_data.isValid());
    privateSettings(QStringLiteral("PelmarkThemeStylesSaverTest"), m_data.path());
}

void TestThemeStylesSaver::init()
{
    kiosk.reset(new KioskFixture);
    // A binding without a name, as a styles file may hold one, belongs to the skin too.
    theme = kiosk->loadSkin({{QStringLiteral("Labels"), coloured(QStringLiteral("#000000"))}}, {},
                            {{QStringLiteral("Labels/@/Big"), coloured(QStringLiteral("#222222"))},
                             {QStringLiteral("Labels/@/Small"), coloured(QStringLiteral("#333333"))}},
                            {{QStringLiteral("lbl0"), QString()},
                             {QStringLiteral("lbl1"), QStringLiteral("Labels/@/Big")},
                             {QStringLiteral("lbl2"), QStringLiteral("Labels/@/Small")}});
    QVERIFY(theme);
    QCOMPARE(theme->widgetCustomStyles().size(), 3);
}

void TestThemeStylesSaver::cleanup()
{
    kiosk.reset();
    theme = nullptr;
}

ThemeStylesSaver::Edits TestThemeStylesSaver::edits()
{
    ThemeStylesSaver::Edits edits;
    edits.mainStyles = {{QStringLiteral("Labels"), coloured(QStringLiteral("#abcdef"))}};
    edits.subStyles = {{QStringLiteral("Buttons/@/Back"), coloured(QStringLiteral("#111111"))}};
    edits.customStyles = {{QStringLiteral("Labels/@/Small"), coloured(QStringLiteral("#333333"))}};
    edits.removedCustomStyles = QStringList{QStringLiteral("Labels/@/Big"), QString()};
    return edits;
}

void TestThemeStylesSaver::stageAndWrite()
{
    const QByteArray before = TestFiles::readFile(theme->path() + QStringLiteral("styles"));
    ThemeStylesSaver saver(theme);
    QVERIFY(saver.stage(edits()));
    // Staged on the live skin, not yet in its file.
    QCOMPARE(theme->mainStyles().value(QStringLiteral("Labels")).color(), QStringLiteral("#abcdef"));
    QCOMPARE(TestFiles::readFile(theme->path() + QStringLiteral("styles")), before);
    QVERIFY(saver.write());
    QCOMPARE(saver.failedStep(), ThemeStylesSaver::Step::None);
    QVERIFY(saver.errorString().isEmpty());

    const Bindings expected{{QStringLiteral("lbl0"), QString()},
                            {QStringLiteral("lbl2"), QStringLiteral("Labels/@/Small")}};
    QCOMPARE(theme->widgetCustomStyles(), expected);
    QCOMPARE(values(theme->mainStyles()), values(edits().mainStyles));
    QCOMPARE(values(theme->subStyles()), values(edits().subStyles));
    QCOMPARE(values(theme->customStyles()), values(edits().customStyles));
    // The file holds what the skin holds: a skin loaded from it anew is the same.
    TerminalTheme reloaded;
    QVERIFY(reloaded.load(theme->path() + QStringLiteral("skin.qrc")));
    QCOMPARE(live(&reloaded), live(theme));
}

void TestThemeStylesSaver::failure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<ThemeStylesSaver::Step>("step");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no skin") << "no skin" << ThemeStylesSaver::Step::Stage << "No skin is open";
    QTest::newRow("skin without a folder")
        << "no folder" << ThemeStylesSaver::Step::Stage << "The skin has no folder yet";
    QTest::newRow("styles file that cannot be replaced")
        << "folder in the way" << ThemeStylesSaver::Step::Write << "{styles}";
    QTest::newRow("skin folder gone") << "folder gone" << ThemeStylesSaver::Step::Write << "{styles}";
}

void TestThemeStylesSaver::failure()
{
    QFETCH(QString, fault);
    QFETCH(ThemeStylesSaver::Step, step);
    QFETCH(QString, reason);
    TerminalTheme unsaved;
    TerminalTheme* target = theme;
    const QString styles = theme->path() + QStringLiteral("styles");
    if (fault == QLatin1String("no skin")) {
        target = nullptr;
    } else if (fault == QLatin1String("no folder")) {
        target = &unsaved;
    } else if (fault == QLatin1String("folder in the way")) {
        QVERIFY(QFile::remove(styles));
        QVERIFY(QDir().mkpath(styles + QStringLiteral("/inner")));
    } else if (fault == QLatin1String("folder gone")) {
        QVERIFY(QDir(theme->path()).removeRecursively());
    }
    reason.replace(QStringLiteral("{styles}"), QDir::toNativeSeparators(styles));
    const QVariantList before = target ? live(target) : QVariantList();

    ThemeStylesSaver saver(target);
    QVERIFY(!saver.save(edits()));
    QCOMPARE(saver.failedStep(), step);
    QVERIFY2(saver.errorString().contains(reason), qPrintable(saver.errorString()));
    if (!target)
        return;
    if (step == ThemeStylesSaver::Step::Write)
        QCOMPARE(saver.errorString(), target->errorString());
    // The skin holds exactly what it held: its styles and every binding, the one without
    // a name included.
    QCOMPARE(live(target), before);
    QVERIFY(!saver.write());
}

QTEST_MAIN(TestThemeStylesSaver)
#include "tst_themestylessaver.moc"
