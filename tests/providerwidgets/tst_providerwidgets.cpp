// Provider tables and items, the scrollable list and the list widget.

#include "basetextscalewidget.h"
#include "favoritesproviderwidget.h"
#include "kioskfixture.h"
#include "listwidget.h"
#include "listwidgetitem.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "scrollablelist.h"
#include "textlabel.h"
#include "widgetpadding.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// An image whose upper half has the colour and whose lower half is transparent.
QString writeImage(const QTemporaryDir& dir, const QString& name, int width, int height,
                   QColor colour = Qt::blue)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colour);
    const QString path = dir.path() + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

QStringList shownRows(QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (auto* item = qobject_cast<ProviderItemWidget*>(table->cellWidget(row, 0)))
            rows << item->caption();
        else if (auto* entry = qobject_cast<ListWidgetItem*>(table->cellWidget(row, 0)))
            rows << entry->display();
    }
    return rows;
}

// The frames of an item as the skin's table sheet leaves them: without borders.
const QString kFlatFrames = QStringLiteral("QFrame{ border: 0px; }");

QList<QVariantMap> entries(int count)
{
    QList<QVariantMap> list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{QStringLiteral("text"), QStringLiteral("e%1").arg(i)},
                            {QStringLiteral("extra"), i}};
    return list;
}

}  // namespace

class TestProviderWidgets : public QObject
{
    Q_OBJECT

private slots:
    void padding_data();
    void padding();

    void tableDefaults();
    void tableIndexAndNumber();
    void tableFill();
    void tableCellReplacedAtOnce();
    void tableResetAndFlags();
    void tableCountsClamped();
    void tableFillFitsCaptionsInTheirCells();

    void itemNamesAndPaddings();
    void itemContent();
    void itemImageScaling_data();
    void itemImageScaling();
    void itemGreyedWhenDisabled();
    void itemPress();
    void itemPressAnimation();
    void itemImageCache();
    void favorites();

    void scrollableList();
    void scrollableListSizes();

    void listWidgetStrings();
    void listWidgetMapAndIcons();
    void listWidgetPaging();
    void listWidgetWithoutSession();
};

void TestProviderWidgets::padding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four parts") << "1;2;3;4"
                                << "1;2;3;4";
    QTest::newRow("three parts") << "1;2;3"
                                 << "3;3;3;3";
    QTest::newRow("trailing separator") << "1;2;3;4;"
                                        << "3;3;3;3";
    QTest::newRow("empty part") << "1;;3;4"
                                << "1;0;3;4";
    QTest::newRow("no numbers") << "a;b;c;d"
                                << "0;0;0;0";
    QTest::newRow("negative kept") << "-5;0;5;2"
                                   << "-5;0;5;2";
    QTest::newRow("empty") << ""
                           << "3;3;3;3";
}

void TestProviderWidgets::padding()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const WidgetPadding padding(text);
    QCOMPARE(padding.toString(), expected);
    QCOMPARE(WidgetPadding().toString(), QStringLiteral("3;3;3;3"));
    const WidgetPadding given(QStringLiteral("10;0;5;2"));
    QCOMPARE(given.left, 10);
    QCOMPARE(given.right, 0);
    QCOMPARE(given.top, 5);
    QCOMPARE(given.bottom, 2);
}

void TestProviderWidgets::tableDefaults()
{
    KioskFixture fixture;
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"));
    QCOMPARE(table.size(), QSize(593, 482));
    QCOMPARE(table.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(table.colCount(), 4);
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.kind(), 0);
    QVERIFY(table.autoSizeText());
    QVERIFY(table.showText());
    QVERIFY(table.keepImageProportions());
    QCOMPARE(table.padding().toString(), QStringLiteral("3;3;3;3"));
    QCOMPARE(table.paddingContent().toString(), QStringLiteral("3;3;3;3"));
    QCOMPARE(table.itemCount(), 0);
    table.setRelevanceFillItems({3, 1, 2});
    QCOMPARE(table.relevanceFillItems(), (QList<int>{3, 1, 2}));
    table.setKind(2);
    QCOMPARE(table.kind(), 2);
}

void TestProviderWidgets::tableIndexAndNumber()
{
    KioskFixture fixture;
#ifdef TERMINAL_PLUGIN_BUILD
    // The plug-in's build never shows the editor's red number, in no mode and after no rename;
    // the table keeps the index of the name it was made with.
    ProvidersTableWidget twelve(&fixture.session, QStringLiteral("providerWidget12"));
    QCOMPARE(twelve.tableIndex(), 12);
    QVERIFY(!twelve.numberLabel());
    ProvidersTableWidget renamed(&fixture.session, QStringLiteral("providerWidget1"));
    renamed.setObjectName(QStringLiteral("providerWidget5"));
    renamed.updateNumberLabel();
    QVERIFY(!renamed.numberLabel());
    QCOMPARE(renamed.tableIndex(), 1);
    QCOMPARE(renamed.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
    ProviderItemWidget* item = renamed.setItem(0, 0, QModelIndex(), QString(), QStringLiteral("x"));
    QCOMPARE(item->itemBox()->objectName(), QStringLiteral("providerItemBox1"));
    fixture.session.setIsFormViewerRun(true);
    ProvidersTableWidget viewer(&fixture.session, QStringLiteral("providerWidget2"));
    viewer.updateNumberLabel();
    QVERIFY(!viewer.numberLabel());
    QCOMPARE(viewer.tableIndex(), 2);
}
#else
    ProvidersTableWidget twelve(&fixture.session, QStringLiteral("providerWidget12"));
    QCOMPARE(twelve.objectName(), QStringLiteral("providerWidget12"));
    QCOMPARE(twelve.tableIndex(), 12);
    QVERIFY(twelve.numberLabel());
    QCOMPARE(twelve.numberLabel()->text(), QStringLiteral("12"));
    QCOMPARE(twelve.numberLabel()->geometry(), QRect(10, 10, 50, 50));
    QCOMPARE(twelve.numberLabel()->font().pointSize(), 14);
    QCOMPARE(twelve.numberLabel()->styleSheet(), QStringLiteral("QLabel{color : red;}"));
    ProvidersTableWidget bare(&fixture.session, QStringLiteral("providerWidget"));
    QCOMPARE(bare.tableIndex(), 0);

    ProvidersTableWidget renamed(&fixture.session, QStringLiteral("providerWidget1"));
    renamed.setObjectName(QStringLiteral("providerWidget5"));
    renamed.updateNumberLabel();
    QCOMPARE(renamed.tableIndex(), 5);
    QCOMPARE(renamed.numberLabel()->text(), QStringLiteral("5"));
    QCOMPARE(renamed.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(),
             2);  // old one deleted later
    ProviderItemWidget* item = renamed.setItem(0, 0, QModelIndex(), QString(), QStringLiteral("x"));
    QCOMPARE(item->itemBox()->objectName(), QStringLiteral("providerItemBox5"));
    QCOMPARE(item->captionLabel()->objectName(), QStringLiteral("lbProviderItemCaption5"));

    fixture.session.setIsFormViewerRun(true);
    ProvidersTableWidget viewer(&fixture.session, QStringLiteral("providerWidget2"));
    QVERIFY(!viewer.numberLabel());
    QCOMPARE(viewer.tableIndex(), 2);
}
#endif

void TestProviderWidgets::tableFill()
{
    KioskFixture fixture;
    QStandardItemModel model(1, 12);
    QWidget host;
    host.resize(700, 600);
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"), &host);
    table.setGeometry(0, 0, 593, 482);
    host.show();
    table.resetTable(table.rowCount(), table.colCount());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            table.setItem(row, column, model.index(0, row * 4 + column), QString(),
                          QStringLiteral("c%1%2").arg(row).arg(column));
    table.updateItemsGeometry();
    QCOMPARE(table.itemCount(), 12);
    QCOMPARE(table.itemAt(2, 3)->geometry(), QRect(444, 320, 148, 160));
    QCOMPARE(table.itemAt(0, 0)->geometry(), QRect(0, 0, 148, 160));
    QCOMPARE(table.itemAt(1, 2)->caption(), QStringLiteral("c12"));
    QCOMPARE(table.itemAt(1, 2)->index(), model.index(0, 6));
    QCOMPARE(table.itemAt(1, 2)->parentWidget(), &table);
    QVERIFY(table.itemAt(1, 2)->isVisibleTo(&table));

    table.resize(600, 480);
    QCOMPARE(table.itemAt(2, 3)->geometry(), QRect(450, 320, 150, 160));
    // Two pixels more: the same cells, two pixels free at the right and the bottom.
    table.resize(602, 482);
    QCOMPARE(table.itemAt(2, 3)->geometry(), QRect(450, 320, 150, 160));
}

void TestProviderWidgets::tableCellReplacedAtOnce()
{
    KioskFixture fixture;
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"));
    QPointer<ProviderItemWidget> first
        = table.setItem(0, 1, QModelIndex(), QString(), QStringLiteral("first"));
    ProviderItemWidget* second = table.setItem(0, 1, QModelIndex(), QString(), QStringLiteral("second"));
    QVERIFY(first.isNull());
    QCOMPARE(table.itemCount(), 1);
    QCOMPARE(table.itemAt(0, 1), second);
    QCOMPARE(table.items(), QList<ProviderItemWidget*>{second});
}

void TestProviderWidgets::tableResetAndFlags()
{
    KioskFixture fixture;
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"));
    QPointer<ProviderItemWidget> item = table.setItem(0, 0, QModelIndex(), QString(), QStringLiteral("a"));
    table.resetTable(3, 4);
    QCOMPARE(table.itemCount(), 0);
    QVERIFY(!item.isNull());  // deleted later
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(item.isNull());

    ProviderItemWidget* a = table.setItem(0, 0, QModelIndex(), QString(), QStringLiteral("a"));
    a->setAutoSizeText(false);
    table.setAutoSizeText(true);  // unchanged: the items are not touched
    QVERIFY(!a->autoSizeText());
    table.setAutoSizeText(false);
    QVERIFY(!a->autoSizeText());
    QVERIFY(!a->captionLabel()->autoSizeText());
    table.setAutoSizeText(true);
    QVERIFY(a->captionLabel()->autoSizeText());

    // showText changes the items made afterwards only.
    table.setShowText(false);
    QVERIFY(!a->captionLabel()->isHidden());
    ProviderItemWidget* b = table.setItem(0, 1, QModelIndex(), QString(), QStringLiteral("b"));
    QVERIFY(b->captionLabel()->isHidden());
}

void TestProviderWidgets::tableCountsClamped()
{
    KioskFixture fixture;
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"));
    table.setRowCount(0);
    table.setColCount(1000000);
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.colCount(), 70);
    table.setRowCount(-3);
    QCOMPARE(table.rowCount(), 1);
    table.setItem(0, 0, QModelIndex(), QString(), QStringLiteral("x"));
    table.updateItemsGeometry();  // no division by zero
    QCOMPARE(table.itemAt(0, 0)->width(), 593 / 70);
    QCOMPARE(table.itemAt(0, 0)->height(), 482);
}

void TestProviderWidgets::tableFillFitsCaptionsInTheirCells()
{
    // The item's layouts take a caption through several sizes on the way to its cell;
    // what shows is the fit at the size it ends at, made with one sheet.
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    TerminalTheme* theme = fixture.loadSkin(
        {{QStringLiteral("ProviderTables"), KioskFixture::textStyle(QStringLiteral("#102030"), 24)}});
    QVERIFY(theme);
    QWidget host;
    host.resize(700, 600);
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget1"), &host);
    table.setGeometry(0, 0, 593, 482);
    table.setStyleSheet(theme->widgetStyleSheet(true, &table));
    host.show();
    const QStringList captions{QStringLiteral("Mobile"), QStringLiteral("Water and heating supply"),
                               QStringLiteral("Regional water, heating and electricity supply company"),
                               QStringLiteral("Internet")};
    const auto fill = [&](int rows, int shift = 0) {
        table.resetTable(3, 4);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 4; ++column)
                table.setItem(row, column, QModelIndex(), QString(),
                              captions.at((row + column + shift) % captions.size()));
    };

    // Each caption shows what a label of the same name, owner and size shows after one fit.
    const auto expectFitted = [&](bool inCells) {
        QSet<int> sizes;
        for (ProviderItemWidget* item : table.items()) {
            TextLabel* caption = item->captionLabel();
            QWidget referenceHost;
            TextLabel reference(&fixture.session, QStringLiteral("lbProviderItemCaption1"), &referenceHost);
            reference.setObjectName(QStringLiteral("lbProviderItemCaption1"));
            reference.setOwnerWidget(&table);
            reference.label()->setWordWrap(true);
            reference.label()->setTextFormat(Qt::PlainText);
            reference.setGeometry(caption->geometry());
            referenceHost.resize(700, 600);
            referenceHost.show();
            QCOMPARE(reference.label()->size(), caption->label()->size());
            reference.setLocalizedText(item->caption());
            QCOMPARE(caption->styleSheet(), reference.styleSheet());
            QCOMPARE(caption->label()->font().pointSize(), reference.label()->font().pointSize());
            sizes.insert(caption->label()->font().pointSize());
        }
        // In the cells long and short captions end at different sizes, some below the skin's.
        if (inCells) {
            QVERIFY(sizes.size() > 1);
            QVERIFY(*std::min_element(sizes.cbegin(), sizes.cend()) < 24);
        }
    };

    // A fill: one sheet per caption, in its cell.
    quint64 before = BaseTextScaleWidget::appliedStyleSheets();
    fill(3);
    table.updateItemsGeometry();
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(12));
    QCOMPARE(table.itemAt(0, 0)->geometry(), QRect(0, 0, 148, 160));
    expectFitted(true);

    // Later fills of the same cells, with other captions in each cell: a caption is fitted
    // before its first polish where the last caption of its cell ended, and the result is
    // still one sheet per caption and the fit of a fresh label.
    // The early fit foresees the font the sheet gives, so the fit in the cell finds every
    // measure it needs among the early fit's. Label hints are dropped too, to count them.
    for (int shift = 1; shift <= 2; ++shift) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BaseTextScaleWidget::clearMeasuredTexts();
        TextLabel::clearKeptLabelHints();
        before = BaseTextScaleWidget::appliedStyleSheets();
        fill(3, shift);
        const int earlyMeasures = BaseTextScaleWidget::measuredTextCount();
        QVERIFY(earlyMeasures > 0);
        table.updateItemsGeometry();
        QCOMPARE(BaseTextScaleWidget::measuredTextCount(), earlyMeasures);
        // The item gives each caption its size: the layouts lay the parts out in the cell
        // without asking a caption's label for size hints or heights for widths (each a
        // layout of the text), at a first size or in the cell. Asked for, the hints are
        // made and kept as for any label.
        QCOMPARE(TextLabel::keptLabelHintCount(), 0);
        const TextLabel* asked = table.itemAt(0, 0)->captionLabel();
        QVERIFY(!asked->sizeHint().isEmpty());
        QVERIFY(!asked->minimumSizeHint().isEmpty());
        const int hints = TextLabel::keptLabelHintCount();
        QVERIFY2(hints > 0 && hints <= 4, qPrintable(QString::number(hints)));
        QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(12));
        expectFitted(true);
    }

    // A resize of the table refits the captions in their new cells.
    table.resize(400, 300);
    QCOMPARE(table.itemAt(0, 0)->geometry(), QRect(0, 0, 100, 100));
    expectFitted(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Items filled and left unplaced fit where they are when the event loop runs, before
    // any paint, or at once when the table is asked to refit its captions.
    fill(1);
    QCoreApplication::processEvents();
    expectFitted(false);
    fill(2);
    table.scaleItemsText();
    expectFitted(false);
    before = BaseTextScaleWidget::appliedStyleSheets();
    QCoreApplication::processEvents();
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets(), before);
}

void TestProviderWidgets::itemNamesAndPaddings()
{
    KioskFixture fixture;
    QWidget host;
    host.resize(400, 400);
    ProvidersTableWidget table(&fixture.session, QStringLiteral("providerWidget3"), &host);
    table.setPadding(WidgetPadding(QStringLiteral("10;0;5;2")));
    table.setPaddingContent(WidgetPadding(QStringLiteral("1;2;3;4")));
    ProviderItemWidget* item = table.setItem(0, 0, QModelIndex(), QString(), QStringLiteral("x"));
    item->setStyleSheet(kFlatFrames);
    QCOMPARE(item->objectName(), QStringLiteral("ProviderItemWidget"));
    QCOMPARE(item->itemBox()->objectName(), QStringLiteral("providerItemBox3"));
    QCOMPARE(item->captionLabel()->objectName(), QStringLiteral("lbProviderItemCaption3"));
    QCOMPARE(item->captionLabel()->label()->objectName(), QStringLiteral("lbProviderItemCaption3"));
    QCOMPARE(item->paddingBox()->objectName(), QStringLiteral("providerItemPaddingBox"));
    QCOMPARE(item->imageLabel()->objectName(), QStringLiteral("lbProviderItemImage"));
    QCOMPARE(item->captionLabel()->ownerWidget(), &table);
    QVERIFY(item->captionLabel()->label()->wordWrap());
    QCOMPARE(item->rowId(), qint64(-1));

    host.show();
    item->setGeometry(0, 0, 200, 200);
    QCoreApplication::processEvents();
    // Outer margins from the padding (left 10, right 0, top 5, bottom 2), inner ones from
    // the content padding (1, 2, 3, 4).
    QCOMPARE(item->itemBox()->geometry(), QRect(10, 5, 190, 193));
    QCOMPARE(item->paddingBox()->geometry(), QRect(1, 3, 190 - 3, 193 - 7));
    QCOMPARE(item->paddingBox()->size(), QSize(187, 186));

    // An owner that is no table gives 3;3;3;3.
    ProviderItemWidget loose(true, &fixture.session, &host, 0, &host);
    QCOMPARE(loose.outerSpacing().toString(), QStringLiteral("3;3;3;3"));
    loose.setItemData(QModelIndex(), QString(), QStringLiteral("y"), 4);
    QCOMPARE(loose.innerSpacing().toString(), QStringLiteral("3;3;3;3"));
    QCOMPARE(loose.rowId(), qint64(4));
}

void TestProviderWidgets::itemContent()
{
    KioskFixture fixture;
    QTemporaryDir dir;
    const QString picture = writeImage(dir, QStringLiteral("p.png"), 40, 40);
    QWidget host;
    host.resize(400, 400);
    host.show();
    const auto make = [&](bool showText, const QString& image, const QString& caption) {
        auto* item = new ProviderItemWidget(showText, &fixture.session, &host, 0, &host);
        item->setStyleSheet(kFlatFrames);
        item->setContent(QModelIndex(), image, caption, true);
        item->setGeometry(0, 0, 173, 173);
        item->show();
        QCoreApplication::processEvents();
        return item;
    };
    // Caption only: the caption takes the padding box's whole height.
    ProviderItemWidget* captionOnly = make(true, QString(), QStringLiteral("<b>Mobile</b>"));
    // No image label is made until an image is shown or the label is asked for; then it
    // is hidden.
    QVERIFY(!captionOnly->findChild<QLabel*>(QStringLiteral("lbProviderItemImage")));
    QVERIFY(!captionOnly->isImageShown());
    QVERIFY(captionOnly->imageLabel()->isHidden());
    QCOMPARE(captionOnly->findChildren<QLabel*>(QStringLiteral("lbProviderItemImage")).size(), 1);
    // The item gives the caption its size: layouts ask the word-wrapped caption for no
    // height for each width, as they ask a word-wrapped text label elsewhere; asked for,
    // its hints are those of such a label with the same text, font and size.
    TextLabel* caption = captionOnly->captionLabel();
    QVERIFY(caption->isSizeGivenByOwner());
    QVERIFY(!caption->hasHeightForWidth());
    TextLabel plain(&fixture.session, QStringLiteral("plain"), &host);
    plain.label()->setWordWrap(true);
    plain.label()->setTextFormat(Qt::PlainText);
    plain.label()->setFont(caption->label()->font());
    plain.label()->setText(QStringLiteral("<b>Mobile</b> and a caption long enough to wrap in the cell"));
    caption->label()->setText(plain.label()->text());
    plain.setGeometry(caption->geometry());
    QVERIFY(plain.hasHeightForWidth());
    QCOMPARE(caption->label()->size(), caption->size());
    QCOMPARE(caption->sizeHint(), plain.sizeHint());
    QCOMPARE(caption->minimumSizeHint(), plain.minimumSizeHint());
    caption->label()->setText(QStringLiteral("<b>Mobile</b>"));
    QCOMPARE(captionOnly->captionLabel()->height(), captionOnly->paddingBox()->height());
    QCOMPARE(captionOnly->captionLabel()->label()->text(), QStringLiteral("<b>Mobile</b>"));
    QCOMPARE(captionOnly->captionLabel()->label()->textFormat(), Qt::PlainText);
    // Neither: the item box is hidden.
    ProviderItemWidget* empty = make(true, QString(), QString());
    QVERIFY(empty->itemBox()->isHidden());
    // Caption hidden by showText: the box stays, the image takes the whole height.
    ProviderItemWidget* noText = make(false, picture, QStringLiteral("x"));
    QVERIFY(noText->captionLabel()->isHidden());
    QVERIFY(!noText->itemBox()->isHidden());
    QCOMPARE(noText->imageLabel()->height(), noText->paddingBox()->height());
    // Both, in a padding box 161 pixels high: caption 80, image 81.
    ProviderItemWidget* both = make(true, picture, QStringLiteral("x"));
    QCOMPARE(both->paddingBox()->height(), 161);
    QCOMPARE(both->captionLabel()->height(), 80);
    QCOMPARE(both->imageLabel()->height(), 81);
    QVERIFY(both->isImageShown());
    QCOMPARE(both->imageLabel()->geometry().bottom() + 1, both->captionLabel()->geometry().top());
    // An image given later to an item that showed its caption alone lies above the caption.
    ProviderItemWidget* later = make(true, QString(), QStringLiteral("x"));
    QVERIFY(!later->isImageShown());
    later->setContent(QModelIndex(), picture, QStringLiteral("x"), true);
    later->setGeometry(0, 0, 173, 174);
    QCoreApplication::processEvents();
    QVERIFY(later->isImageShown());
    QCOMPARE(later->captionLabel()->height(), 81);
    QCOMPARE(later->imageLabel()->geometry(), QRect(0, 0, 161, 81));
    QCOMPARE(later->captionLabel()->geometry().top(), 81);
    // Hiding the caption later gives the image the whole height.
    both->updateTextVisible(false);
    QCoreApplication::processEvents();
    QCOMPARE(both->imageLabel()->maximumHeight(), 161);
    QCOMPARE(both->captionLabel()->maximumHeight(), 0);
}

void TestProviderWidgets::itemImageScaling_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("tall, kept") << QSize(100, 200) << QSize(80, 300) << true << QSize(80, 160);
    QTest::newRow("small, kept") << QSize(50, 40) << QSize(300, 300) << true << QSize(50, 40);
    QTest::newRow("small, stretched") << QSize(50, 40) << QSize(300, 300) << false << QSize(300, 300);
    QTest::newRow("wide, kept") << QSize(400, 100) << QSize(200, 30) << true << QSize(120, 30);
}

void TestProviderWidgets::itemImageScaling()
{
    QFETCH(QSize, image);
    QFETCH(QSize, label);
    QFETCH(bool, keep);
    QFETCH(QSize, shown);
    KioskFixture fixture;
    QTemporaryDir dir;
    const QString path = writeImage(dir, QStringLiteral("i.png"), image.width(), image.height());
    QWidget host;
    host.resize(600, 600);
    ProviderItemWidget item(true, &fixture.session, &host, 0, &host);
    item.setStyleSheet(kFlatFrames);
    item.setContent(QModelIndex(), path, QString(), keep);
    // Paddings of 3 around the box and inside it: 12 pixels more than the label.
    item.setGeometry(0, 0, label.width() + 12, label.height() + 12);
    host.show();
    QCoreApplication::processEvents();
    QCOMPARE(item.paddingBox()->size(), label);
    QCOMPARE(item.imageLabel()->size(), label);
    QCOMPARE(item.imageLabel()->pixmap(Qt::ReturnByValue).size(), shown);
}

void TestProviderWidgets::itemGreyedWhenDisabled()
{
    KioskFixture fixture;
    QTemporaryDir dir;
    const QString path = writeImage(dir, QStringLiteral("g.png"), 20, 20, Qt::blue);
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), false, ProviderItemRoles::EnabledRole);
    ProviderItemWidget disabled(true, &fixture.session, nullptr, 0);
    disabled.setContent(model.index(0, 0), path, QString(), true);
    ProviderItemWidget normal(true, &fixture.session, nullptr, 0);
    normal.setContent(model.index(0, 1), path, QString(), true);

    const QImage grey = disabled.loadPixmap(path).toImage();
    const QColor top = grey.pixelColor(5, 2);
    QVERIFY2(qAbs(top.red() - 192) < 20 && qAbs(top.green() - 192) < 20 && top.blue() > 150,
             qPrintable(top.name()));
    QCOMPARE(grey.pixelColor(5, 15).alpha(), 0);  // transparent pixels stay transparent
    QCOMPARE(normal.loadPixmap(path).toImage().pixelColor(5, 2), QColor(Qt::blue));

    QSignalSpy ignored(&disabled, &ProviderItemWidget::activate);
    QSignalSpy reacts(&normal, &ProviderItemWidget::activate);
    QTest::mousePress(disabled.paddingBox(), Qt::LeftButton);
    QTest::mousePress(normal.paddingBox(), Qt::LeftButton);
    QCOMPARE(ignored.count(), 0);
    QCOMPARE(reacts.count(), 1);
    QCOMPARE(reacts.at(0).at(0).value<QModelIndex>(), model.index(0, 1));
}

void TestProviderWidgets::itemPress()
{
    KioskFixture fixture;
    ProviderItemWidget item(true, &fixture.session, nullptr, 0);
    QSignalSpy activate(&item, &ProviderItemWidget::activate);
    QSignalSpy activateRow(&item, &ProviderItemWidget::activateRow);
    item.setRowId(7);
    QTest::mousePress(item.paddingBox(), Qt::LeftButton);
    QCOMPARE(activate.count(), 0);
    QCOMPARE(activateRow.count(), 1);
    QCOMPARE(activateRow.at(0).at(0).toLongLong(), qint64(7));
    item.setRowId(-1);
    QTest::mousePress(item.paddingBox(), Qt::LeftButton);
    QCOMPARE(activate.count(), 1);
    QVERIFY(!activate.at(0).at(0).value<QModelIndex>().isValid());
    // Only presses on the padding box count.
    QTest::mouseRelease(item.paddingBox(), Qt::LeftButton);
    QTest::mousePress(&item, Qt::LeftButton);
    QCOMPARE(activate.count(), 1);
}

void TestProviderWidgets::itemPressAnimation()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    fixture.session.setAnimationEnabled(true);
    QWidget host;
    host.resize(400, 400);
    ProviderItemWidget item(true, &fixture.session, nullptr, 0, &host);
    item.setGeometry(20, 20, 100, 80);
    host.show();
    QSignalSpy activate(&item, &ProviderItemWidget::activate);
    QTest::mousePress(item.paddingBox(), Qt::LeftButton);
    QCOMPARE(activate.count(), 0);
    QPropertyAnimation* animation = item.pressAnimation();
    QVERIFY(animation);
    QCOMPARE(animation->parent(), &item);
    QCOMPARE(animation->startValue().toRect(), QRect(25, 24, 90, 72));
    QTest::qWait(100);
    QTest::mousePress(item.paddingBox(), Qt::LeftButton);
    QVERIFY(activate.wait(1000));
    QTest::qWait(300);
    QCOMPARE(activate.count(), 1);
    QCOMPARE(item.geometry(), QRect(20, 20, 100, 80));
    // After the table moved the item, the next press animates towards the new place.
    item.setGeometry(200, 200, 50, 50);
    QTest::mousePress(item.paddingBox(), Qt::LeftButton);
    QCOMPARE(item.pressAnimation(), animation);
    QCOMPARE(animation->endValue().toRect(), QRect(200, 200, 50, 50));
    QVERIFY(activate.wait(1000));
    QCOMPARE(item.geometry(), QRect(200, 200, 50, 50));
}

void TestProviderWidgets::itemImageCache()
{
    KioskFixture fixture;
    QTemporaryDir dir;
    const QString path = writeImage(dir, QStringLiteral("c.png"), 10, 10, Qt::red);
    ProviderItemWidget item(true, &fixture.session, nullptr, 0);
    QCOMPARE(item.loadPixmap(path).toImage().pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(item.loadPixmap(path).cacheKey(), item.loadPixmap(path).cacheKey());
    // A new file under the same name is read again.
    QTest::qWait(20);
    QFile::remove(path);
    writeImage(dir, QStringLiteral("c.png"), 12, 12, Qt::green);
    QCOMPARE(item.loadPixmap(path).size(), QSize(12, 12));
    QVERIFY(item.loadPixmap(dir.path() + QStringLiteral("/missing.png")).isNull());
}

void TestProviderWidgets::favorites()
{
    FavoritesProviderWidget favorites;
    QCOMPARE(favorites.objectName(), QStringLiteral("FavoritesProviderWidget"));
    QCOMPARE(favorites.size(), QSize(580, 260));
    QCOMPARE(favorites.favoritesTable()->objectName(), QStringLiteral("favoritesTable"));
    QVERIFY(favorites.favoritesTable()->horizontalHeader()->isHidden());
    QSignalSpy next(&favorites, &FavoritesProviderWidget::next);
    QSignalSpy prev(&favorites, &FavoritesProviderWidget::prev);
    QTest::mousePress(favorites.nextLabel(), Qt::LeftButton);
    QTest::mousePress(favorites.prevLabel(), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(prev.count(), 1);
    favorites.setNavigationEnabled(true, false);
    QVERIFY(!favorites.prevLabel()->isEnabled());
    QTest::mousePress(favorites.prevLabel(), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    favorites.setNavigationEnabled(false, false);
    QVERIFY(favorites.nextLabel()->isHidden());
    QVERIFY(favorites.prevLabel()->isHidden());
    favorites.setNavigationEnabled(true, false);
    QVERIFY(favorites.nextLabel()->isEnabled());
    QVERIFY(favorites.nextLabel()->isHidden());
}

void TestProviderWidgets::scrollableList()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    ScrollableList list(&fixture.session, QStringLiteral("sl"));
    list.setObjectName(QStringLiteral("sl"));
    QCOMPARE(list.size(), QSize(612, 404));
    QCOMPARE(list.panel().up->objectName(), QStringLiteral("slLbUp"));
    QCOMPARE(list.panel().down->objectName(), QStringLiteral("slLbDown"));
    QCOMPARE(list.tableWidget()->objectName(), QStringLiteral("slList"));
    QCOMPARE(list.panel().box->objectName(), QStringLiteral("slListBox"));
    QCOMPARE(list.panel().up->text(), QString());
    QCOMPARE(list.rowOnPage(), 2);
    QSignalSpy activated(&list, &ScrollableList::itemActivated);

    list.setItems(entries(5));
    QCOMPARE(shownRows(list.tableWidget()), (QStringList{"e0", "e1"}));
    QVERIFY(list.panel().up->isHidden());
    QVERIFY(!list.panel().down->isHidden());
    // An up press on the first page changes nothing and is consumed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QVERIFY(list.eventFilter(list.panel().up, &press));
    QCOMPARE(list.topIndex(), 0);
    for (int i = 0; i < 3; ++i)
        QTest::mousePress(list.panel().down, Qt::LeftButton);
    QCOMPARE(list.topIndex(), 3);
    QCOMPARE(shownRows(list.tableWidget()), (QStringList{"e3", "e4"}));
    QVERIFY(list.panel().down->isHidden());
    QVERIFY(!list.panel().up->isHidden());

    auto* second = qobject_cast<ProviderItemWidget*>(list.tableWidget()->cellWidget(1, 0));
    QVERIFY(second);
    QCOMPARE(second->objectName(), QStringLiteral("sl"));
    QTest::mousePress(second->paddingBox(), Qt::LeftButton);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("e4"));
    QCOMPARE(activated.at(0).at(0).toMap().value(QStringLiteral("extra")).toInt(), 4);
    list.widgetItemActivated(99);
    list.widgetItemActivated(-1);
    QCOMPARE(activated.count(), 1);

    list.setItems({});
    QVERIFY(list.panel().up->isHidden());
    QVERIFY(list.panel().down->isHidden());
    fixture.session.setIsFormViewerRun(false);
    ScrollableList editor(&fixture.session, QStringLiteral("e"));
    editor.setItems({});
    QVERIFY(!editor.panel().up->isHidden());
    QVERIFY(!editor.panel().down->isHidden());
    QCOMPARE(editor.panel().up->text(), QStringLiteral("Up"));
}

void TestProviderWidgets::scrollableListSizes()
{
    KioskFixture fixture;
    QWidget host;
    ScrollableList list(&fixture.session, QStringLiteral("sl"), &host);
    list.setGeometry(0, 0, 400, 300);
    host.show();
    QCoreApplication::processEvents();
    QCOMPARE(list.panel().up->minimumSize(), QSize(60, 60));
    QCOMPARE(list.panel().down->minimumSize(), QSize(60, 60));
    list.setRowOnPage(3);
    QCOMPARE(list.tableWidget()->verticalHeader()->defaultSectionSize(), list.tableWidget()->height() / 3);
    // No rows: every entry is left out and the row is as high as the table.
    list.setRowOnPage(0);
    QCOMPARE(list.rowOnPage(), 0);
    QCOMPARE(list.tableWidget()->verticalHeader()->defaultSectionSize(), list.tableWidget()->height());
    list.setItems(
        {{{QStringLiteral("text"), QStringLiteral("a")}}, {{QStringLiteral("text"), QStringLiteral("b")}}});
    QCOMPARE(list.tableWidget()->rowCount(), 0);
    // A form cannot make a million rows.
    list.setRowOnPage(1000000);
    QCOMPARE(list.rowOnPage(), 70);
    // A percentage is kept as given; the labels never get a negative side.
    list.setButtonsPercentSize(-10);
    QCOMPARE(list.buttonsPercentSize(), -10);
    QCOMPARE(list.panel().up->minimumSize(), QSize(0, 0));
    list.setButtonsPercentSize(500);
    QCOMPARE(list.buttonsPercentSize(), 500);
    QCOMPARE(list.panel().up->minimumSize(), QSize(2000, 2000));
}

void TestProviderWidgets::listWidgetStrings()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    ListWidget list(&fixture.session, QStringLiteral("lw"));
    list.setObjectName(QStringLiteral("lw"));
    QCOMPARE(list.size(), QSize(693, 619));
    QCOMPARE(list.panel().box->objectName(), QStringLiteral("lwBox"));
    QCOMPARE(list.panel().up->objectName(), QStringLiteral("lwLbUp"));
    QCOMPARE(list.tableWidget()->objectName(), QStringLiteral("lwList"));
    QCOMPARE(list.rowOnPage(), 10);
    QSignalSpy activated(&list, &ListWidget::itemActivated);
    list.setItems(QStringList{"A", "B", "C"});
    QCOMPARE(shownRows(list.tableWidget()), (QStringList{"A", "B", "C"}));
    // The form's setting stays as it was.
    QCOMPARE(list.rowOnPage(), 10);
    auto* b = qobject_cast<ListWidgetItem*>(list.tableWidget()->cellWidget(1, 0));
    QVERIFY(b);
    QCOMPARE(b->objectName(), QStringLiteral("lwItem"));
    QCOMPARE(b->box()->objectName(), QStringLiteral("lwItemBox"));
    QCOMPARE(b->textLabel()->objectName(), QStringLiteral("lwItemLabel"));
    QCOMPARE(b->textLabel()->label()->objectName(), QStringLiteral("lwItemLabel"));
    QCOMPARE(b->textLabel()->ownerWidget(), &list);
    QCOMPARE(b->textLabel()->label()->textFormat(), Qt::PlainText);
    QTest::mousePress(b->textLabel()->label(), Qt::LeftButton);
    QCOMPARE(activated.count(), 0);
    QTest::mouseRelease(b->textLabel()->label(), Qt::LeftButton);
    QCOMPARE(activated.count(), 1);
    const QVariantMap chosen = activated.at(0).at(0).toMap();
    QCOMPARE(chosen.value(QStringLiteral("text")).toString(), QStringLiteral("B"));
    QCOMPARE(chosen.value(QStringLiteral("data")).type(), QVariant::String);
    QCOMPARE(chosen.value(QStringLiteral("data")).toString(), QStringLiteral("1"));

    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QString::number(i);
    list.setItems(twelve);
    QCOMPARE(list.tableWidget()->rowCount(), 10);
    QVERIFY(!list.panel().down->isHidden());
}

void TestProviderWidgets::listWidgetMapAndIcons()
{
    KioskFixture fixture;
    QTemporaryDir dir;
    const QString icon = writeImage(dir, QStringLiteral("icon.png"), 64, 32);
    QWidget host;
    ListWidget list(&fixture.session, QStringLiteral("lw"), &host);
    list.setGeometry(0, 0, 500, 400);
    host.show();
    QSignalSpy activated(&list, &ListWidget::itemActivated);
    list.setItems(QVariantMap{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1.5}});
    QCOMPARE(shownRows(list.tableWidget()), (QStringList{"a", "b"}));
    auto* a = qobject_cast<ListWidgetItem*>(list.tableWidget()->cellWidget(0, 0));
    QVERIFY(a->iconLabel()->isHidden());
    QTest::mouseRelease(a->box(), Qt::LeftButton);
    QCOMPARE(activated.at(0).at(0).toMap().value(QStringLiteral("data")).toString(), QStringLiteral("1.5"));

    list.setItems(QList<QVariantMap>{{{QStringLiteral("display"), QStringLiteral("with icon")},
                                      {QStringLiteral("data"), 7},
                                      {QStringLiteral("img"), icon}},
                                     {{QStringLiteral("data"), 8}}});
    QCoreApplication::processEvents();
    auto* withIcon = qobject_cast<ListWidgetItem*>(list.tableWidget()->cellWidget(0, 0));
    QVERIFY(!withIcon->iconLabel()->isHidden());
    const int height = withIcon->iconLabel()->height();
    QVERIFY(height > 0);
    QCOMPARE(withIcon->iconLabel()->pixmap(Qt::ReturnByValue).height(), height);
    auto* bare = qobject_cast<ListWidgetItem*>(list.tableWidget()->cellWidget(1, 0));
    QCOMPARE(bare->display(), QString());
    QVERIFY(bare->iconLabel()->isHidden());
}

void TestProviderWidgets::listWidgetPaging()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    ListWidget list(&fixture.session, QStringLiteral("lw"));
    QCOMPARE(list.panel().down->text(), QString());
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QString::number(i);
    list.setItems(twelve);
    QCOMPARE(shownRows(list.tableWidget()).first(), QStringLiteral("0"));
    QCOMPARE(shownRows(list.tableWidget()).last(), QStringLiteral("9"));
    QVERIFY(list.panel().up->isHidden());
    QVERIFY(!list.panel().down->isHidden());
    QTest::mousePress(list.panel().down, Qt::LeftButton);
    QCOMPARE(shownRows(list.tableWidget()).first(), QStringLiteral("1"));
    QCOMPARE(shownRows(list.tableWidget()).last(), QStringLiteral("10"));
    QVERIFY(!list.panel().up->isHidden());
    QVERIFY(!list.panel().down->isHidden());
    QTest::mousePress(list.panel().down, Qt::LeftButton);
    QCOMPARE(shownRows(list.tableWidget()).last(), QStringLiteral("11"));
    QVERIFY(list.panel().down->isHidden());
    QTest::mousePress(list.panel().up, Qt::LeftButton);
    QCOMPARE(list.topIndex(), 1);
    list.setItems(QStringList());
    QCOMPARE(list.tableWidget()->rowCount(), 0);
    QCOMPARE(list.rowOnPage(), 10);
    QVERIFY(list.panel().up->isHidden());
    QVERIFY(list.panel().down->isHidden());
}

void TestProviderWidgets::listWidgetWithoutSession()
{
    ListWidget list(nullptr, QStringLiteral("lw"));
    QCOMPARE(list.panel().up->text(), QStringLiteral("Up"));
    QCOMPARE(list.panel().down->text(), QStringLiteral("Down"));
    list.setRowOnPage(2);
    list.setItems(QStringList{"a", "b", "c"});
    QVERIFY(list.panel().up->isHidden());
    QVERIFY(!list.panel().down->isHidden());
}

QTEST_MAIN(TestProviderWidgets)
#include "tst_providerwidgets.moc"
