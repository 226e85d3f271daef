// The element dialog of the form profile editors and the staged image write behind the
// editors' saves, on the offscreen platform with a real icons folder.
#include "formprofileitemeditdialog.h"
#include "killedchild.h"
#include "scriptedprompt.h"
#include "stagedprofileimage.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "profilefixture.h"

using namespace ProfileFixture;

namespace {

// An unreadable file gives a marker instead of an empty array, so it cannot pass for a file with
// no bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Staged files are recognised by their leading dot. QDir leaves such names out on Unix unless
// QDir::Hidden is given.
QStringList stagedLeftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

// The child's operation: "image <source> <folder> <name>" stages the picked file and
// puts it in place.
int childOperation(const QStringList& arguments)
{
    // value() gives an empty string for an argument that is not there, so a short list ends here
    // with 2. That code is kept apart from 1, which means that staging or committing failed.
    if (arguments.value(0) != QLatin1String("image"))
        return 2;
    StagedProfileImage image;
    // The && matters: commit runs only after a stage that succeeded.
    QString error;
    return image.stage(arguments.value(1), arguments.value(2), arguments.value(3), &error)
            && image.commit(&error)
        ? 0
        : 1;
}

}  // namespace

// The first group of tests drives the dialog through its child widgets, found by object name, so
// renaming a widget breaks them. The second group works on StagedProfileImage directly, without a
// dialog.
class TestProfileItemDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void viewStyleRow_data();
    void viewStyleRow();
    void pickedImageIsNamedNotWritten_data();
    void pickedImageIsNamedNotWritten();
    void imageShownAndDeleteButton();
    void cancelledSecondPickKeepsFirst();
    void emptyNameAndEditedMark();

    void stageAndCommit();
    void stageFailures();
    void killedImageWrite_data();
    void killedImageWrite();

private:
    QTemporaryDir m_appDir;
    // Filled once in initTestCase and kept for the whole run; it stands for the user's own folder,
    // apart from the icons folder.
    QTemporaryDir m_pictures;
};

void TestProfileItemDialog::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    setUpProcess(m_appDir);
    // The two pictures differ in colour, so a test can tell from one pixel or from the bytes which
    // of them it is looking at.
    writeImage(m_pictures.filePath(QStringLiteral("new.png")), kGammaColour);
    writeImage(m_pictures.filePath(QStringLiteral("other.png")), kAlphaColour);
}

void TestProfileItemDialog::init()
{
    createData(m_appDir.path());
    // A pick overwrites this setting, so it is put back before each row;
    // pickedImageIsNamedNotWritten expects the prompt to open in this directory.
    UserCacheSettings().setLastUserSelectCommonDir(QStringLiteral("/start/here"));
}

// The combo index and the stored style run in opposite directions: List is index 0 and is saved as
// 1, Button is index 1 and is saved as 0. So the row that picks 0 expects 1, and the row that
// picks 1 expects 0.
void TestProfileItemDialog::viewStyleRow_data()
{
    QTest::addColumn<qint64>("providerId");
    QTest::addColumn<int>("viewStyle");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("pick");  // combo entry chosen before Save, -1 none
    QTest::addColumn<int>("saved");
    // With a provider the style row is hidden and the style passes through unchanged, so the
    // selected text is left empty and is not compared.
    QTest::newRow("provider keeps its style") << qint64(7) << 1 << false << QString() << -1 << 1;
    QTest::newRow("group style 1 is a list") << qint64(0) << 1 << true << "List" << -1 << 1;
    QTest::newRow("group style 0 is a button") << qint64(0) << 0 << true << "Button" << -1 << 0;
    // A style other than 1 shows as Button, and saving writes what is shown: 5 goes in and 0 comes
    // out, even though the user touched nothing.
    QTest::newRow("other style shows a button") << qint64(0) << 5 << true << "Button" << -1 << 0;
    QTest::newRow("choosing List") << qint64(0) << 0 << true << "Button" << 0 << 1;
    QTest::newRow("choosing Button") << qint64(0) << 1 << true << "List" << 1 << 0;
}

void TestProfileItemDialog::viewStyleRow()
{
    QFETCH(qint64, providerId);
    QFETCH(int, viewStyle);
    QFETCH(bool, shown);
    QFETCH(QString, selected);
    QFETCH(int, pick);
    QFETCH(int, saved);
    ProviderFormProfileItem item;
    item.setProviderId(providerId);
    // An item refers either to a provider or to a group. A provider id of 0 makes it a group item,
    // here of group 5.
    item.setProviderGroupId(providerId == 0 ? 5 : 0);
    item.setViewStyle(viewStyle);
    FormProfileItemEditDialog dialog(item);
    QCOMPARE(dialog.objectName(), QStringLiteral("FormProfileItemEditDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Change form profile item"));
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbViewStyle"));
    QCOMPARE(combo->itemText(0), QStringLiteral("List"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Button"));
    // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the child would appear if the dialog did.
    QCOMPARE(combo->isVisibleTo(&dialog), shown);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbViewStyle"))->isVisibleTo(&dialog), shown);
    if (shown)
        QCOMPARE(combo->currentText(), selected);
    if (pick >= 0)
        combo->setCurrentIndex(pick);
    // click() runs the connected slots before it returns, so the result and the item can be read
    // at once, with no event loop.
    dialog.findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.item().viewStyle(), saved);
}

// The expected name is "fi", then the row id or, when that is 0, the local uid, then ".png". An
// empty name means that the pick must be refused.
void TestProfileItemDialog::pickedImageIsNamedNotWritten_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("name");
    // Both an id and a uid are set, and the id wins: fi42.png, not a name made from uid-1.
    QTest::newRow("row id") << qint64(42) << "uid-1"
                            << "fi42.png";
    // This id does not fit in 32 bits, so a narrowing conversion on the way to the name would show
    // up as a different number.
    QTest::newRow("large row id") << qint64(5000000000LL) << ""
                                  << "fi5000000000.png";
    QTest::newRow("local uid") << qint64(0) << "0b1d-Ab99"
                               << "fi0b1d-Ab99.png";
    // Put into the name as it stands, this uid would give fi../x.png, which is a path and not a
    // file name.
    QTest::newRow("uid that would leave the folder") << qint64(0) << "../x"
                                                     << "";
    // The dot alone is enough for a refusal, even with no path separator, while letters, digits
    // and the hyphen of the row above are accepted.
    QTest::newRow("uid with a dot") << qint64(0) << "a.b"
                                    << "";
    QTest::newRow("no uid") << qint64(0) << ""
                            << "";
}

void TestProfileItemDialog::pickedImageIsNamedNotWritten()
{
    QFETCH(qint64, id);
    QFETCH(QString, uid);
    QFETCH(QString, name);
    ScriptedPrompt prompt;
    // Declared after the prompt, so it is destroyed first and the prompt outlives its
    // installation.
    ScriptedPrompt::Installer installer(&prompt);
    const QString picked = m_pictures.filePath(QStringLiteral("new.png"));
    prompt.answerPath(picked);
    ProviderFormProfileItem item;
    item.setId(id);
    item.setLocalUid(uid);
    item.setProviderId(101);
    // Old values are set so that a refused pick can be seen to leave both the name and the hash as
    // they were.
    item.setImageFileName(QStringLiteral("old.png"));
    item.setImageHash(QStringLiteral("oldhash"));
    FormProfileItemEditDialog dialog(item);
    // An item with an image file name offers Change; imageShownAndDeleteButton sees Browse on an
    // item that has only an image id.
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->text(),
             QStringLiteral("Change"));
    // The expected warning must be registered before the click that causes it. Qt Test also fails
    // the row if the message never comes, so this checks that the refusal is reported.
    if (name.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot name an image file")));
    dialog.findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().kind, PromptRequest::OpenFile);
    QCOMPARE(prompt.last().title, QStringLiteral("Browse image"));
    QCOMPARE(prompt.last().directory, QStringLiteral("/start/here"));
    QCOMPARE(prompt.last().filter, QStringLiteral("PNG Files(*.png)"));
    // The folder of the picked file is remembered in every row, including those where no image
    // name can be made.
    QCOMPARE(UserCacheSettings().lastUserSelectCommonDir(), QFileInfo(picked).absolutePath());
    dialog.findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    if (name.isEmpty()) {
        QCOMPARE(dialog.item().imageFileName(), QStringLiteral("old.png"));
        QCOMPARE(dialog.item().imageHash(), QStringLiteral("oldhash"));
        QVERIFY(dialog.pickedImageFile().isEmpty());
    } else {
        QCOMPARE(dialog.item().imageFileName(), name);
        QCOMPARE(dialog.pickedImageFile(), picked);
    }
    // The dialog writes no file: the editor's save does.
    QVERIFY(!QFile::exists(iconsDir() + QStringLiteral("fi42.png")));
    // The count covers the rows whose name is not fi42.png: one more file under any name would
    // make it four.
    QCOMPARE(QDir(iconsDir()).entryList(QDir::Files).size(), 3);
}

// Four items cover the choice of picture: a file name with an image id, an image id alone, an id
// with nothing behind it, and a file name that is a path.
void TestProfileItemDialog::imageShownAndDeleteButton()
{
    ProviderFormProfileItem both;
    // With both set, the file is shown and not the descriptor's picture, and there is no delete
    // button.
    both.setImageFileName(QStringLiteral("gamma.png"));
    both.setImgId(77);
    FormProfileItemEditDialog withFile(both);
    auto* label = withFile.findChild<QLabel*>(QStringLiteral("lbFormItemImage"));
    QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage().pixelColor(2, 2), kGammaColour);
    QVERIFY(!withFile.findChild<QPushButton*>(QStringLiteral("pbDeleteImage"))->isVisibleTo(&withFile));

    ProviderFormProfileItem descriptor;
    // With only the image id, the descriptor's picture is shown, and this is the one case here in
    // which the delete button appears.
    descriptor.setImgId(77);
    FormProfileItemEditDialog withDescriptor(descriptor);
    QCOMPARE(withDescriptor.findChild<QLabel*>(QStringLiteral("lbFormItemImage"))
                 ->pixmap(Qt::ReturnByValue)
                 .toImage()
                 .pixelColor(2, 2),
             kDescriptorColour);
    QVERIFY(withDescriptor.findChild<QPushButton*>(QStringLiteral("pbDeleteImage"))
                ->isVisibleTo(&withDescriptor));
    QCOMPARE(withDescriptor.findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->text(),
             QStringLiteral("Browse"));

    ProviderFormProfileItem missing;
    missing.setImgId(999);
    FormProfileItemEditDialog withMissing(missing);
    QCOMPARE(withMissing.findChild<QLabel*>(QStringLiteral("lbFormItemImage"))->text(),
             QStringLiteral("no image"));
    QVERIFY(!withMissing.findChild<QPushButton*>(QStringLiteral("pbDeleteImage"))->isVisibleTo(&withMissing));

    ProviderFormProfileItem unsafe;
    unsafe.setImageFileName(QStringLiteral("../../db/x.png"));
    // Registered before the dialog is built, because the constructor already tries to load the
    // image and warns about the name.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a plain file name")));
    FormProfileItemEditDialog withUnsafe(unsafe);
    QVERIFY(
        withUnsafe.findChild<QLabel*>(QStringLiteral("lbFormItemImage"))->pixmap(Qt::ReturnByValue).isNull());
}

void TestProfileItemDialog::cancelledSecondPickKeepsFirst()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    const QString first = m_pictures.filePath(QStringLiteral("new.png"));
    // The answers are used in order: the first click gets the picture and the second gets an empty
    // path, which is how a cancelled prompt answers.
    prompt.answerPath(first);
    prompt.answerPath(QString());
    ProviderFormProfileItem item;
    item.setId(42);
    FormProfileItemEditDialog dialog(item);
    dialog.findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbFormItemImage"))
                 ->pixmap(Qt::ReturnByValue)
                 .toImage()
                 .pixelColor(2, 2),
             kGammaColour);
    // Saving after the cancelled prompt must still hand over the first pick, both the derived name
    // and the source path.
    dialog.findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(dialog.item().imageFileName(), QStringLiteral("fi42.png"));
    QCOMPARE(dialog.pickedImageFile(), first);
}

void TestProfileItemDialog::emptyNameAndEditedMark()
{
    ProviderFormProfileItem item;
    item.setTitle(QStringLiteral("  Old  "));
    FormProfileItemEditDialog dialog(item);
    // The title is shown with its surrounding spaces, not trimmed.
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("leTittle"))->text(), QStringLiteral("  Old  "));
    dialog.findChild<QLineEdit*>(QStringLiteral("leTittle"))->clear();
    dialog.findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    // An empty title is accepted, and saving sets the edited mark that the item did not have set
    // here.
    QCOMPARE(dialog.item().title(), QString());
    QCOMPARE(dialog.item().edited(), 1);
    // Cancel rejects.
    FormProfileItemEditDialog cancelled(item);
    cancelled.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
}

void TestProfileItemDialog::stageAndCommit()
{
    // This test makes neither of the two folder levels itself, so stage() has to create the path
    // before it can write there.
    const QString folder = m_appDir.filePath(QStringLiteral("fresh/icons"));
    const QString source = m_pictures.filePath(QStringLiteral("new.png"));
    {
        StagedProfileImage image;
        QString error;
        QVERIFY2(image.stage(source, folder, QStringLiteral("f15.png"), &error), qPrintable(error));
        QCOMPARE(image.hash(),
                 QString::fromLatin1(
                     QCryptographicHash::hash(fileBytes(source), QCryptographicHash::Md5).toHex()));
        // Between the two calls the final name does not exist yet and exactly one hidden file
        // does. The hash is already known at this point, so a caller can store it before the image
        // is put in place.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/f15.png")));
        QCOMPARE(stagedLeftovers(folder).size(), 1);
        QVERIFY(image.commit(&error));
    }
    QCOMPARE(fileBytes(folder + QStringLiteral("/f15.png")), fileBytes(source));
    // The staged file's permissions carry over to the final name, so the committed image must not
    // be writable for group or others.
    QVERIFY(
        !(QFile::permissions(folder + QStringLiteral("/f15.png")) & (QFile::WriteGroup | QFile::WriteOther)));
    // A second commit replaces the old file; an uncommitted stage leaves the old one.
    const QString other = m_pictures.filePath(QStringLiteral("other.png"));
    {
        // Both calls accept a null error pointer from callers that need no message.
        StagedProfileImage image;
        QVERIFY(image.stage(other, folder, QStringLiteral("f15.png"), nullptr));
        QVERIFY(image.commit(nullptr));
    }
    QCOMPARE(fileBytes(folder + QStringLiteral("/f15.png")), fileBytes(other));
    {
        // The block ends without a commit, so the destructor has to remove the staged file. The
        // checks below then find the earlier image unchanged and nothing hidden left.
        StagedProfileImage image;
        QVERIFY(image.stage(source, folder, QStringLiteral("f15.png"), nullptr));
    }
    QCOMPARE(fileBytes(folder + QStringLiteral("/f15.png")), fileBytes(other));
    QVERIFY(stagedLeftovers(folder).isEmpty());
    // An empty picked file gives an empty hash.
    const QString empty = m_pictures.filePath(QStringLiteral("empty.png"));
    // The temporary QFile is closed at the end of this statement, which leaves a file of zero
    // bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    StagedProfileImage image;
    QVERIFY(image.stage(empty, folder, QStringLiteral("f16.png"), nullptr));
    // This is a special case: the MD5 of no bytes is itself a 32-digit string, but the class
    // reports an empty hash instead.
    QCOMPARE(image.hash(), QString());
}

void TestProfileItemDialog::stageFailures()
{
    const QString folder = iconsDir();
    // One object is used for both failing calls, so a failed stage must leave it fit for another
    // try.
    StagedProfileImage image;
    QString error;
    QVERIFY(!image.stage(m_pictures.filePath(QStringLiteral("missing.png")), folder, QStringLiteral("f1.png"),
                         &error));
    QVERIFY(error.contains(QStringLiteral("missing.png")));
    QVERIFY(!image.stage(m_pictures.filePath(QStringLiteral("new.png")), folder, QStringLiteral("../f1.png"),
                         &error));
    QVERIFY(error.contains(QStringLiteral("not a plain file name")));
    // The object is still alive here, so it is the failed calls themselves that leave no file, not
    // the destructor.
    QVERIFY(stagedLeftovers(folder).isEmpty());
}

// The rename is the turning point: a kill at any of the first three steps leaves the old image,
// and a kill after the rename leaves the new one.
void TestProfileItemDialog::killedImageWrite_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("newThere");
    QTest::newRow("staged file created") << "FileCreated" << false;
    QTest::newRow("half written") << "FileHalfWritten" << false;
    QTest::newRow("synced") << "FileSynced" << false;
    QTest::newRow("renamed over the old image") << "FileRenamed" << true;
}

// A child process does the write and is killed at the given step, so no destructor gets to clean
// up as it does in stageAndCommit.
void TestProfileItemDialog::killedImageWrite()
{
    QFETCH(QString, step);
    QFETCH(bool, newThere);
    // Each row gets a folder of its own, so it holds nothing but the target and whatever the
    // killed child leaves.
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    const QString folder = QDir::cleanPath(icons.path());
    const QString target = folder + QStringLiteral("/f1.png");
    const QString source = m_pictures.filePath(QStringLiteral("new.png"));
    const QString old = m_pictures.filePath(QStringLiteral("other.png"));
    // The target starts with the contents of other.png, while the child writes new.png, so the
    // bytes tell which image survived.
    QVERIFY(QFile::copy(old, target));

    // The list in braces is what childOperation receives: the operation, then source, folder and
    // name.
    const KilledChild::Outcome outcome = KilledChild::run(
        {QStringLiteral("image"), source, folder, QStringLiteral("f1.png")}, step, QStringLiteral("f1.png"));
    // If the child ends without being killed, the step was not reached and the later checks would
    // prove nothing; its error output is shown instead.
    QVERIFY2(outcome.killed, outcome.standardError.constData());
    // The image's name holds the old or the new image, whole.
    QCOMPARE(fileBytes(target), fileBytes(newThere ? source : old));
    // Nothing else lies beside it but a staged file, which the next start removes.
    const QStringList staged = KilledChild::stagedFilesIn(folder);
    // The rename uses up the staged file, so none is left after it; at any earlier step exactly
    // one remains.
    QCOMPARE(staged.size(), newThere ? 0 : 1);
    // Both ways of finding staged files must agree, so no hidden file exists that stagedFilesIn
    // does not recognise.
    QCOMPARE(stagedLeftovers(folder).size(), staged.size());
    KilledChild::checkNextStartRemoves(folder, staged, QStringList{QStringLiteral("f1.png")});
}

// The program is both the test and the child that killedImageWrite starts; childOperation is the
// work it does in that second role.
PELMARK_TEST_MAIN_WITH_CHILD(TestProfileItemDialog, childOperation)
#include "tst_profileitemdialog.moc"
