// The write of edited form profiles without a dialog, on a real database and icons
// folder: the profiles and their picked images land together, and a failed stage or
// write keeps the old rows and the old images.

#include "dbtestconnection.h"
#include "profilefixture.h"

#include "formprofilesaver.h"
#include "formprofilesloader.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace ProfileFixture;

namespace {

// The digest comes back as lower-case hex, the form the saver stores in imageHash, so one value
// can be compared with both a file and the column.
QString md5(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(TestFiles::readFile(path), QCryptographicHash::Md5).toHex());
}

// Each call opens its own connector, so the checks read the stored row and not a value that the
// loader or the saver holds in memory.
QVariant column(const QString& sql)
{
    DbConnector connector(false, nullptr);
    return DbTestSupport::scalar(DbTestSupport::connection(connector), sql);
}

// Hidden files are listed too because a staged image has a name that starts with a dot; without
// that flag a leftover would go unnoticed. Sorting by name lets whole lists be compared.
QStringList iconFiles()
{
    return QDir(iconsDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

class TestFormProfileSaver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void profilesAndImagesAreWrittenTogether();
    void failure_data();
    void failure();

private:
    // The group renamed with a new picked image, and the root, both marked edited.
    FormProfileSaver::Edits groupAndRoot(FormProfilesLoader& loader) const;

    QTemporaryDir m_appDir;
    QTemporaryDir m_picked;
};

void TestFormProfileSaver::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    QVERIFY(m_picked.isValid());
    setUpProcess(m_appDir);
}

// Qt Test runs this before each test and before each data row, so a row starts from newly created
// data.
void TestFormProfileSaver::init()
{
    createData(m_appDir.path());
    writeImage(m_picked.filePath(QStringLiteral("new.png")), Qt::magenta);
}

// Builds the input shared by both tests. The order is part of the contract: the group comes first
// and the root second, and failure() relies on it to have one write done before the next is
// refused.
FormProfileSaver::Edits TestFormProfileSaver::groupAndRoot(FormProfilesLoader& loader) const
{
    // This only warns, since QVERIFY contains a bare return and does not compile in a function
    // that returns a value.
    if (!loader.loadProfiles(false))
        qWarning("The fixture's profiles could not be loaded");
    FormProfileSaver::Edits edits;
    for (qint64 id : {kGroup, kRoot}) {
        ProviderFormProfile profile = loader.getProfile(id);
        profile.setEdited(1);
        edits.profiles << profile;
    }
    // The new name and image travel beside the profiles, not in them: the group in the list still
    // has its old name, and shownId tells the saver which profile they belong to.
    edits.shownId = kGroup;
    edits.shownName = QStringLiteral("Renamed");
    edits.pickedImage = m_picked.filePath(QStringLiteral("new.png"));
    return edits;
}

void TestFormProfileSaver::profilesAndImagesAreWrittenTogether()
{
    FormProfilesLoader loader;
    const FormProfileSaver::Edits edits = groupAndRoot(loader);
    FormProfileSaver saver(loader, iconsDir());
    QVERIFY2(saver.save(edits), qPrintable(saver.errorString()));
    QVERIFY(saver.errorString().isEmpty());
    QVERIFY(saver.imagesChanged());
    QVERIFY(saver.imageErrors().isEmpty());

    // One digest of the picked file is checked against the image in the icons folder, the column
    // and the returned profile, so all three must agree.
    const QString hash = md5(m_picked.filePath(QStringLiteral("new.png")));
    QCOMPARE(md5(iconsDir() + QStringLiteral("f2000.png")), hash);
    QCOMPARE(column(QStringLiteral("select name from formProfiles where id = 2000")).toString(),
             QStringLiteral("Renamed"));
    QCOMPARE(column(QStringLiteral("select imageHash from formProfiles where id = 2000")).toString(), hash);
    QCOMPARE(column(QStringLiteral("select edited from formProfiles where id = 1000")).toInt(), 1);
    // The root is no custom group: its name stays, it gets no image.
    QCOMPARE(column(QStringLiteral("select name from formProfiles where id = 1000")).toString(),
             QStringLiteral("Main"));

    // The saved profiles come back in the order they were passed in, so the first is the group,
    // already with its new name, image name and hash.
    const QList<ProviderFormProfile> saved = saver.savedProfiles();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.first().name(), QStringLiteral("Renamed"));
    QCOMPARE(saved.first().imageFileName(), QStringLiteral("f2000.png"));
    QCOMPARE(saved.first().imageHash(), hash);
    // No staged file is left behind.
    QCOMPARE(iconFiles(), (QStringList{"alpha.png", "f2000.png", "gamma.png"}));
}

void TestFormProfileSaver::failure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("second write refused") << QStringLiteral("write");
    QTest::newRow("picked image unreadable") << QStringLiteral("image");
}

void TestFormProfileSaver::failure()
{
    QFETCH(QString, fault);
    FormProfilesLoader loader;
    FormProfileSaver::Edits edits = groupAndRoot(loader);
    if (fault == QLatin1String("write")) {
        // The group is written first, then the root's write fails.
        DbConnector connector(false, nullptr);
        // The trigger is part of the database schema, so it still acts on the saver's writes after
        // this connector is gone. The update of row 2000 passes and that of row 1000 aborts. In
        // SQLite, raise(abort) undoes only the failing statement, so the group's row returns to
        // its old state only if the saver rolls back the whole transaction.
        DbTestSupport::execAll(DbTestSupport::connection(connector),
                               {"create trigger refuseroot before update on formProfiles "
                                "when new.id = 1000 begin select raise(abort, 'refused'); end"});
    } else {
        edits.pickedImage = m_picked.filePath(QStringLiteral("missing.png"));
    }
    // Both are read before the save, as the state that must still be there afterwards.
    const QString oldHash = md5(iconsDir() + QStringLiteral("f2000.png"));
    const QStringList filesBefore = iconFiles();

    FormProfileSaver saver(loader, iconsDir());
    QVERIFY(!saver.save(edits));
    QVERIFY(!saver.errorString().isEmpty());
    if (fault == QLatin1String("write"))
        QVERIFY2(saver.errorString().contains(QLatin1String("refused")), qPrintable(saver.errorString()));
    QVERIFY(saver.savedProfiles().isEmpty());

    // Nothing of the group's write holds, and its old image stays.
    QCOMPARE(column(QStringLiteral("select name from formProfiles where id = 2000")).toString(),
             QStringLiteral("Sub"));
    // The passed profile had edited set to 1, so a 0 here shows that the row itself was not
    // changed.
    QCOMPARE(column(QStringLiteral("select edited from formProfiles where id = 2000")).toInt(), 0);
    QCOMPARE(md5(iconsDir() + QStringLiteral("f2000.png")), oldHash);
    QCOMPARE(iconFiles(), filesBefore);
}

QTEST_MAIN(TestFormProfileSaver)
#include "tst_formprofilesaver.moc"
