/*
 * Drives a status window through its public calls and reads the outcome back from its child
 * widgets, which two helpers find by object name. A message goes in through addMessage(), and the
 * log text comes back as a list of lines that the tests match against a time stamp, a tab and the
 * message. The extra status label, the hide button and the placing on the screen are checked the
 * same way, by visibility, text and position. A new widget is built in each test, so nothing
 * carries over from one to the next.
 */
#include "statuswidget.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTime>
#include <QtTest>

namespace {

// Null when no child has this name. builtForm() checks that, while the other tests use the pointer
// straight away.
QTextEdit* logOf(StatusWidget& widget)
{
    return widget.findChild<QTextEdit*>(QStringLiteral("textEdit"));
}

QLabel* labelOf(StatusWidget& widget)
{
    return widget.findChild<QLabel*>(QStringLiteral("lbAdditionalStatus"));
}

// The log's lines split at their line feeds, without the empty tail after the last one.
QStringList logLines(StatusWidget& widget)
{
    // A log of "a\nb\n" splits into "a", "b" and "", and the last is dropped. An empty log splits
    // into one empty string and so comes out as an empty list.
    QStringList lines = logOf(widget)->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// right() is left() + width() - 1, so a 1920 wide screen at 0 with a 400 wide widget gives 1919 /
// 2 - 399 / 2 = 959 - 199 = 760. The two halves are rounded down separately, which matters for odd
// sizes.
QPoint centredTopLeft(const QWidget& widget)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect own = widget.geometry();
    return QPoint((screen.left() + screen.right()) / 2 - (own.right() - own.left()) / 2,
                  (screen.top() + screen.bottom()) / 2 - (own.bottom() - own.top()) / 2);
}

}  // namespace

class TestStatusWidget : public QObject
{
    Q_OBJECT
private slots:
    void builtForm();
    void messagesAreStampedLinesAtTheEnd();
    void messageWithLineFeedsHasOneStamp();
    void messageGoesToTheEndAfterTheCursorMoved();
    void messageIsPlainText();
    void clearEmptiesTheLog();
    void additionalStatusShowsAndHides();
    void hideButtonHidesWithoutDestroying();
    void showingCentresOnTheScreen();
};

void TestStatusWidget::builtForm()
{
    StatusWidget widget(QStringLiteral("Download status"));
    QCOMPARE(widget.objectName(), QStringLiteral("StatusWidget"));
    QCOMPARE(widget.windowTitle(), QStringLiteral("Download status"));
    QVERIFY(widget.isWindow());
    QCOMPARE(widget.size(), QSize(400, 300));
    QVERIFY(logOf(widget));
    QVERIFY(logOf(widget)->toPlainText().isEmpty());
    QVERIFY(labelOf(widget));
    QVERIFY(labelOf(widget)->wordWrap());
    // isHidden() tells that the label itself was hidden; isVisible() would be false for any child
    // here, as the window is not shown.
    QVERIFY(labelOf(widget)->isHidden());
    auto* button = widget.findChild<QPushButton*>(QStringLiteral("pbOk"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Hide"));
    QVERIFY(widget.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout")));
    QVERIFY(widget.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout")));
}

void TestStatusWidget::messagesAreStampedLinesAtTheEnd()
{
    StatusWidget widget(QStringLiteral("Send state"));
    // The stamp has whole seconds only, so the bounds are a second wider, and the lower one also
    // loses its milliseconds below. Read at 10:00:00.400, it becomes 09:59:59.000. Just after
    // midnight the subtraction wraps to 23:59:59, and the comparison is skipped.
    const QTime before = QTime::currentTime().addMSecs(-1000);
    widget.addMessage(QStringLiteral("Form projects list loading..."));
    widget.addMessage(QStringLiteral("Form projects list downloaded"));
    const QTime after = QTime::currentTime().addMSecs(1000);

    QVERIFY(logOf(widget)->toPlainText().endsWith(QLatin1Char('\n')));
    const QStringList lines = logLines(widget);
    QCOMPARE(lines.size(), 2);
    const QRegularExpression pattern(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d)\\t(.*)$"));
    const QStringList texts
        = {QStringLiteral("Form projects list loading..."), QStringLiteral("Form projects list downloaded")};
    for (int i = 0; i < 2; ++i) {
        const QRegularExpressionMatch match = pattern.match(lines.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
        QCOMPARE(match.captured(2), texts.at(i));
        // The pattern would let 25:61:00 pass; the conversion to a time does not.
        const QTime stamp = QTime::fromString(match.captured(1), QStringLiteral("hh:mm:ss"));
        QVERIFY(stamp.isValid());
        // Away from midnight, the stamp lies between the two readings of the clock.
        if (before < after)
            QVERIFY(stamp >= before.addMSecs(-before.msec()) && stamp <= after);
    }
}

void TestStatusWidget::messageWithLineFeedsHasOneStamp()
{
    StatusWidget widget(QStringLiteral("Send state"));
    widget.addMessage(QStringLiteral("first\nsecond"));
    const QStringList lines = logLines(widget);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("\tfirst")));
    QCOMPARE(lines.at(1), QStringLiteral("second"));
    // The tab comes with the stamp, so a single tab in the whole log means a single stamp.
    QCOMPARE(logOf(widget)->toPlainText().count(QLatin1Char('\t')), 1);
}

void TestStatusWidget::messageGoesToTheEndAfterTheCursorMoved()
{
    StatusWidget widget(QStringLiteral("Send state"));
    widget.show();
    widget.addMessage(QStringLiteral("one"));
    widget.addMessage(QStringLiteral("two"));
    // The user clicks into the first line.
    QTextEdit* log = logOf(widget);
    QTextCursor cursor = log->textCursor();
    // Position 2 lies inside the first line's stamp, so a message inserted at the visible cursor
    // would split that line.
    cursor.setPosition(2);
    log->setTextCursor(cursor);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    widget.addMessage(QStringLiteral("three"));
    const QStringList lines = logLines(widget);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("\tone")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("\ttwo")));
    QVERIFY(lines.at(2).endsWith(QStringLiteral("\tthree")));
}

void TestStatusWidget::messageIsPlainText()
{
    StatusWidget widget(QStringLiteral("Send state"));
    // Taken as HTML, the tags would vanish from the plain text and the entity would become a bare
    // ampersand.
    widget.addMessage(QStringLiteral("<b>Server error</b>: &amp;"));
    QVERIFY(logLines(widget).at(0).endsWith(QStringLiteral("\t<b>Server error</b>: &amp;")));
}

void TestStatusWidget::clearEmptiesTheLog()
{
    StatusWidget widget(QStringLiteral("Send state"));
    widget.addMessage(QStringLiteral("one"));
    widget.clear();
    QVERIFY(logOf(widget)->toPlainText().isEmpty());
    widget.addMessage(QStringLiteral("two"));
    QCOMPARE(logLines(widget).size(), 1);
}

void TestStatusWidget::additionalStatusShowsAndHides()
{
    StatusWidget widget(QStringLiteral("Downloading state"));
    widget.show();
    QLabel* label = labelOf(widget);
    widget.additionalStatus(QStringLiteral("Queue files 3"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Queue files 3"));
    // An empty status hides the label but leaves its old text, so visibility and text are checked
    // apart.
    widget.additionalStatus(QString());
    QVERIFY(!label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Queue files 3"));
    widget.additionalStatus(QStringLiteral("Queue files 2"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Queue files 2"));
}

void TestStatusWidget::hideButtonHidesWithoutDestroying()
{
    // The QPointer turns null if hiding destroys the widget. The widget has no parent, so the test
    // deletes it at the end.
    QPointer<StatusWidget> widget = new StatusWidget(QStringLiteral("Send state"));
    widget->show();
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget->findChild<QPushButton*>(QStringLiteral("pbOk")), Qt::LeftButton);
    QVERIFY(!widget->isVisible());
    // Deferred deletions wait for an event loop; sending them here would carry out one that the
    // button had requested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget);
    widget->addMessage(QStringLiteral("still there"));
    QCOMPARE(logLines(*widget).size(), 1);
    delete widget;
}

void TestStatusWidget::showingCentresOnTheScreen()
{
    StatusWidget widget(QStringLiteral("Send state"));
    widget.move(3, 4);
    widget.show();
    QCOMPARE(widget.pos(), centredTopLeft(widget));
    widget.hide();
    widget.move(7, 9);
    // The move holds while the widget is hidden, so the next show() has a wrong position to
    // correct.
    QCOMPARE(widget.pos(), QPoint(7, 9));
    widget.show();
    QCOMPARE(widget.pos(), centredTopLeft(widget));
}

QTEST_MAIN(TestStatusWidget)
#include "test_statuswidget.moc"
