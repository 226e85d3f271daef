/*
 * Seals texts through UserDataProtection, reads them back, and checks what happens to the key file
 * on the way. The key file is state shared by the tests: init() deletes it, so the first protect()
 * call in a test makes a new key and later calls depend on it. Tests of bad input first seal a
 * good value, then damage the value, the key or the file's permissions, and expect unprotect() to
 * fail cleanly or to repair. The last test seals in a child process that is killed while it writes
 * the key, then continues in the folder it left.
 */
#include "killedchild.h"
#include "userdataprotection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtTest>

// Qt Test finds the tests by their place among the private slots. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestProtection : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void emptyTextStaysEmpty();
    void sealedValuesDifferAndHideTheText();
    void keyFileIsPrivate();
    void keyIsKeptBetweenCalls();
    void clearValuesComeBackUnchanged_data();
    void clearValuesComeBackUnchanged();
    void damagedValuesFail_data();
    void damagedValuesFail();
    void anotherKeyFails();
    void missingKeyFailsWithoutCreatingOne();
    void brokenKeyFileIsKept();
    void keyFileOpenToOthersIsClosed();
    void killedKeyCreation_data();
    void killedKeyCreation();
};

namespace {

// A file that cannot be opened reads as empty, so a caller that must tell a missing file from an
// empty one checks that it exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here leaves only this function: the test counts as failed, but its caller runs
// on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // The folder may not exist yet, as brokenKeyFileIsKept() writes a key file before anything was
    // sealed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A failure is only logged here; callers notice it through their own checks on the result.
QString sealed(const QString& text)
{
    QString result;
    QString error;
    if (!UserDataProtection::protect(text, &result, &error))
        qWarning() << "protect failed:" << error;
    return result;
}

// The child's operation: "protect" seals a value, which makes the key.
int childOperation(const QStringList& arguments)
{
    QString result;
    // value(0) is an empty string when there are no arguments, so that case returns 2 like an
    // unknown operation.
    if (arguments.value(0) == QLatin1String("protect"))
        return UserDataProtection::protect(QStringLiteral("secret"), &result) ? 0 : 1;
    return 2;
}

}  // namespace

// Runs before each test function and each data row. The result of remove() is ignored because
// usually there may be no key to delete.
void TestProtection::init()
{
    QFile::remove(UserDataProtection::keyFilePath());
}

void TestProtection::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one character") << QStringLiteral("x");
    QTest::newRow("ascii") << QStringLiteral("s3cret pass");
    QTest::newRow("cyrillic and emoji") << QString::fromUtf8("пароль \xF0\x9F\x94\x91");
    // A text that itself starts with the prefix must be sealed like any other, not taken for a
    // value already sealed.
    QTest::newRow("looks protected") << QStringLiteral("qudp1:AAAA");
    QTest::newRow("long") << QString(5000, QLatin1Char('z'));
}

void TestProtection::roundTrip()
{
    QFETCH(QString, text);
    QString stored;
    QString error;
    QVERIFY2(UserDataProtection::protect(text, &stored, &error), qPrintable(error));
    QVERIFY(UserDataProtection::isProtected(stored));
    // The junk shows that unprotect() really wrote the result.
    QString back = QStringLiteral("junk");
    QVERIFY2(UserDataProtection::unprotect(stored, &back, &error), qPrintable(error));
    QCOMPARE(back, text);
}

void TestProtection::emptyTextStaysEmpty()
{
    QString stored = QStringLiteral("junk");
    QVERIFY(UserDataProtection::protect(QString(), &stored));
    QVERIFY(stored.isEmpty());
    QString back = QStringLiteral("junk");
    QVERIFY(UserDataProtection::unprotect(stored, &back));
    QVERIFY(back.isEmpty());
    // Nothing had to be sealed, so no key was made.
    QVERIFY(!QFileInfo::exists(UserDataProtection::keyFilePath()));
}

void TestProtection::sealedValuesDifferAndHideTheText()
{
    const QString text = QStringLiteral("hunter2hunter2");
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString stored = sealed(text);
        QVERIFY(stored.startsWith(QLatin1String(UserDataProtection::kPrefix)));
        QVERIFY(!stored.contains(text));
        // Base64 would hide clear text from the check above, so the decoded bytes are searched
        // too. The 6 skips the prefix, as in "qudp1:"; a prefix of another length needs this and
        // damagedValuesFail() changed.
        QVERIFY(!QByteArray::fromBase64(stored.mid(6).toLatin1()).contains(text.toUtf8()));
        seen.insert(stored);
    }
    // The set drops duplicates, so 20 entries mean that the same text under the same key never
    // gave the same value twice.
    QCOMPARE(seen.size(), 20);
}

void TestProtection::keyFileIsPrivate()
{
    QVERIFY(!sealed(QStringLiteral("a")).isEmpty());
    const QFileInfo key(UserDataProtection::keyFilePath());
    QVERIFY(key.isFile());
    QCOMPARE(key.size(), qint64(32));
    // ReadUser and WriteUser describe the access of the user running the test, so they are masked
    // out. What remains must be exactly read and write for the owner, mode 0600.
    QCOMPARE(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(key.absoluteFilePath().startsWith(
        QDir::fromNativeSeparators(qEnvironmentVariable("XDG_CONFIG_HOME"))));
    // No temporary file stays behind.
    QCOMPARE(key.dir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("userdata.key")});
}

void TestProtection::keyIsKeptBetweenCalls()
{
    const QString first = sealed(QStringLiteral("one"));
    const QByteArray key = readFile(UserDataProtection::keyFilePath());
    const QString second = sealed(QStringLiteral("two"));
    // The second call must reuse the key, or the first value could no longer be opened.
    QCOMPARE(readFile(UserDataProtection::keyFilePath()), key);
    QString back;
    QVERIFY(UserDataProtection::unprotect(first, &back));
    QCOMPARE(back, QStringLiteral("one"));
    QVERIFY(UserDataProtection::unprotect(second, &back));
    QCOMPARE(back, QStringLiteral("two"));
}

void TestProtection::clearValuesComeBackUnchanged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("oldpassword");
    QTest::newRow("base64 looking") << QStringLiteral("aGVsbG8=");
    // Only a prefix at the very start, in this exact case, marks a sealed value; anything else is
    // returned as it is.
    QTest::newRow("prefix in the middle") << QStringLiteral("x qudp1:abc");
    QTest::newRow("prefix in capitals") << QStringLiteral("QUDP1:abc");
}

void TestProtection::clearValuesComeBackUnchanged()
{
    QFETCH(QString, stored);
    QVERIFY(!UserDataProtection::isProtected(stored));
    QString back;
    QVERIFY(UserDataProtection::unprotect(stored, &back));
    QCOMPARE(back, stored);
}

void TestProtection::damagedValuesFail_data()
{
    // The number selects the case in damagedValuesFail(); 4 falls to its default branch.
    QTest::addColumn<int>("damage");
    QTest::newRow("flipped cipher byte") << 0;
    QTest::newRow("flipped tag byte") << 1;
    QTest::newRow("cut short") << 2;
    QTest::newRow("not base64") << 3;
    QTest::newRow("prefix only") << 4;
}

void TestProtection::damagedValuesFail()
{
    QFETCH(int, damage);
    const QString secret = QStringLiteral("topsecret");
    const QString stored = sealed(secret);
    QByteArray data = QByteArray::fromBase64(stored.mid(6).toLatin1());
    QString broken;
    switch (damage) {
    case 0:
        // The XOR flips one bit and keeps the length, so only the content can give the damage
        // away. Byte 13 counts as cipher text and the last byte as tag, so a new layout needs new
        // indexes.
        data[13] = char(data.at(13) ^ 1);
        broken = QLatin1String(UserDataProtection::kPrefix) + QString::fromLatin1(data.toBase64());
        break;
    case 1:
        data[data.size() - 1] = char(data.at(data.size() - 1) ^ 0x80);
        broken = QLatin1String(UserDataProtection::kPrefix) + QString::fromLatin1(data.toBase64());
        break;
    case 2:
        // 20 bytes encode to 28 characters of valid Base64; only the length is wrong.
        broken = QLatin1String(UserDataProtection::kPrefix) + QString::fromLatin1(data.left(20).toBase64());
        break;
    case 3:
        // Qt's default decoding skips characters outside the alphabet and would still get 6 bytes
        // from the 9 letters and digits left.
        broken = QLatin1String(UserDataProtection::kPrefix) + QStringLiteral("!!not*base64!!");
        break;
    default:
        broken = QLatin1String(UserDataProtection::kPrefix);
    }
    QString back = QStringLiteral("junk");
    QString error;
    // A value with the prefix must fail, never come back as clear text; the result is emptied and
    // the error must not quote the secret.
    QVERIFY(!UserDataProtection::unprotect(broken, &back, &error));
    QVERIFY(back.isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(secret));
}

void TestProtection::anotherKeyFails()
{
    const QString stored = sealed(QStringLiteral("mine"));
    // 32 bytes is the right size, so the failure comes from the key not matching. Truncating the
    // existing file also keeps its private permissions.
    writeFile(UserDataProtection::keyFilePath(), QByteArray(32, 'k'));
    QString back;
    QString error;
    QVERIFY(!UserDataProtection::unprotect(stored, &back, &error));
    QVERIFY(back.isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestProtection::missingKeyFailsWithoutCreatingOne()
{
    const QString stored = sealed(QStringLiteral("mine"));
    QVERIFY(QFile::remove(UserDataProtection::keyFilePath()));
    QString back;
    QString error;
    QVERIFY(!UserDataProtection::unprotect(stored, &back, &error));
    QVERIFY(error.contains(QDir::toNativeSeparators(UserDataProtection::keyFilePath())));
    QVERIFY(!QFileInfo::exists(UserDataProtection::keyFilePath()));
}

void TestProtection::brokenKeyFileIsKept()
{
    const QByteArray junk("short key");
    writeFile(UserDataProtection::keyFilePath(), junk);
    // A newly written file gets default permissions; closing it leaves the 9-byte length as the
    // only thing wrong.
    QFile::setPermissions(UserDataProtection::keyFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString stored = QStringLiteral("junk");
    QString error;
    QVERIFY(!UserDataProtection::protect(QStringLiteral("x"), &stored, &error));
    QVERIFY(stored.isEmpty());
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(UserDataProtection::keyFilePath()), junk);
}

void TestProtection::keyFileOpenToOthersIsClosed()
{
    const QString stored = sealed(QStringLiteral("mine"));
    QVERIFY(QFile::setPermissions(UserDataProtection::keyFilePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther));
    // Must come before the call that warns. The test also fails if no such warning appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("accessible to other users")));
    QString back;
    QVERIFY(UserDataProtection::unprotect(stored, &back));
    QCOMPARE(back, QStringLiteral("mine"));
    // Made after unprotect(), because QFileInfo may keep permissions it has already read.
    const QFileInfo key(UserDataProtection::keyFilePath());
    QVERIFY(!(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
}

// The first key made by a process killed at each step of its write: there is no key or a
// whole private one, and at most its staged file, which the next start removes.
void TestProtection::killedKeyCreation_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("keyThere");
    for (const KilledChild::FileStep& step : KilledChild::fileSteps())
        QTest::newRow(step.label) << QString::fromLatin1(step.name) << step.newThere;
}

void TestProtection::killedKeyCreation()
{
    QFETCH(QString, step);
    QFETCH(bool, keyThere);
    const QString path = UserDataProtection::keyFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    const KilledChild::Outcome outcome = KilledChild::run({QStringLiteral("protect")}, step);
    // If the child was not killed, the rest would prove nothing; its error output is shown
    // instead.
    QVERIFY2(outcome.killed, outcome.standardError.constData());

    const QFileInfo key(path);
    QCOMPARE(key.exists(), keyThere);
    const QByteArray made = readFile(path);
    if (keyThere) {
        QCOMPARE(made.size(), 32);
        QCOMPARE(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QStringList staged = KilledChild::stagedFilesIn(folder);
    // The key is either still in its one staged file or already in place with no staged file left.
    QCOMPARE(staged.size(), keyThere ? 0 : 1);
    KilledChild::checkNextStartRemoves(
        folder, staged, keyThere ? QStringList{QStringLiteral("userdata.key")} : QStringList());

    // Values are sealed with the key the child made, or with a new one.
    const QString stored = sealed(QStringLiteral("after the kill"));
    QString back;
    QVERIFY(UserDataProtection::unprotect(stored, &back));
    QCOMPARE(back, QStringLiteral("after the kill"));
    // Without a key from the child, sealing made a new one, and there is nothing to compare.
    if (keyThere)
        QCOMPARE(readFile(path), made);
}

PELMARK_TEST_MAIN_WITH_CHILD(TestProtection, childOperation)
#include "tst_protection.moc"
