// The designer build's sample content of previews.

#include "formtester.h"

#include "commonresources.h"
#include "currency.h"
#include "listwidget.h"
#include "payment.h"
#include "paypacktablewidget.h"
#include "provider.h"
#include "providerstablewidget.h"
#include "scrollablelist.h"
#include "textbrowser.h"
#include "toolbutton.h"
#include "widgetscontroller.h"

#include <QFile>
#include <QHeaderView>
#include <QModelIndex>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>

PELMARK_BEGIN_NAMESPACE

namespace {

// The two lists grow in step, so that index 0 holds "Provider 1" and the first account, and they
// go to the table in a single call together with a default-constructed Currency.
void fillPayPack(PayPackTableWidget* table)
{
    QList<Payment> payments;
    QList<Provider> providers;
    for (int i = 1; i <= 6; ++i) {
        Provider provider;
        provider.setName(FormTester::tr("Provider %1").arg(i));
        providers.append(provider);
        Payment payment;
        // The last digit is i - 1, which gives the accounts 91612345670 to 91612345675, all of the
        // same length as long as the loop stays within ten rows.
        payment.setAccount(QStringLiteral("9161234567%1").arg(i - 1));
        payments.append(payment);
    }
    table->setPayments(payments, providers, Currency());
}

void fillBrowser(TextBrowser* browser)
{
    // The path is a compiled-in resource, so fillTestData() initialises the resources before it
    // gets here. If the file does not open, the browser keeps what its form gave it.
    QFile file(QStringLiteral("://resources/check.html"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // Only the bytes before the first NUL are decoded: "ab", NUL, "cd" is shown as "ab".
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = QString::fromUtf8(bytes);
    // Qt guesses from the text whether it holds markup. Text without tags takes the plain path,
    // which keeps its line breaks.
    if (Qt::mightBeRichText(text))
        browser->browser()->setHtml(text);
    else
        browser->browser()->setPlainText(text);
}

void fillScrollableList(ScrollableList* list)
{
    QTableWidget* table = list->tableWidget();
    table->setColumnCount(1);
    // Ten rows match the items built below: one for the current provider and nine to change to.
    table->setRowCount(10);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QList<QVariantMap> items;
    const QString image = FormTester::sampleProviderImage();
    items.append(
        {{QStringLiteral("text"), FormTester::tr("Use current provider")}, {QStringLiteral("image"), image}});
    for (int i = 1; i <= 9; ++i)
        items.append({{QStringLiteral("text"), QStringLiteral("Change provider to %1").arg(i)},
                      {QStringLiteral("image"), image}});
    list->setItems(items);
}

void fillListWidget(ListWidget* list)
{
    // A QVariantMap iterates in key order, not in order of insertion, so "Name 10" comes directly
    // after "Name 1" and before "Name 2". Each name serves as both key and value.
    QVariantMap items;
    for (int i = 1; i <= 10; ++i) {
        const QString name = FormTester::tr("Name %1").arg(i);
        items.insert(name, name);
    }
    list->setItems(items);
}

void fillProvidersTable(ProvidersTableWidget* table, bool favourites)
{
    // The present size is read first and handed back to resetTable(), so the samples fill the grid
    // that the form asked for.
    const int rows = table->rowCount();
    const int columns = table->colCount();
    const int kind = table->kind();
    table->resetTable(rows, columns);
    // A favourites table is only reset and laid out again; it gets no sample items.
    if (!favourites) {
        QString caption;
        QString image;
        switch (kind) {
        case 0:
            caption = FormTester::tr("Group or provider");
            image = QStringLiteral("://resources/Emails-Folder-icon.png");
            break;
        case 1:
            caption = FormTester::tr("Provider");
            image = FormTester::sampleProviderImage();
            break;
        case 2:
            caption = FormTester::tr("Group");
            image = QStringLiteral("://resources/folder-close-icon.png");
            break;
        // Another kind leaves caption and image empty, yet the loop below still sets an item in
        // each cell.
        default:
            break;
        }
        for (int row = 0; row < rows; ++row) {
            // The invalid QModelIndex ties the cell to no row of a model; the items exist for
            // their looks alone.
            for (int column = 0; column < columns; ++column)
                table->setItem(row, column, QModelIndex(), image, caption);
        }
    }
    table->updateItemsGeometry();
}

// Gives null when the widget is not a W, which is how the rules in fillTestData() pass over a
// widget whose name or class text matches but whose C++ type does not.
template <typename W>
W* as(QWidget* widget)
{
    return qobject_cast<W*>(widget);
}

}  // namespace

void FormTester::fillTestData(SessionManager* session, WidgetsController* controller)
{
    Q_UNUSED(session)
    if (!controller)
        return;
    // Comes before the loop because the fillers read pictures and the receipt text from
    // "://resources/" paths.
    initCommonWidgetsResources();
    const QList<WidgetPlacement> placements = controller->placements();
    for (const WidgetPlacement& placement : placements) {
        QWidget* widget = placement.widget;
        // A placement can outlast its widget or lack one, so the pointer is tested before the name
        // is read.
        if (!widget)
            continue;
        const QString name = widget->objectName();
        const QString className = BaseWidgetsController::formClassName(widget);
        // The order of the rules matters: a TextBrowser named "payPackTable" stops at this rule,
        // fails the cast and stays unfilled, although the class rule further down would have
        // suited it.
        if (name == QLatin1String("payPackTable")) {
            if (auto* table = as<PayPackTableWidget>(widget))
                fillPayPack(table);
        } else if (name == QLatin1String("paypackItemProviderImageButton")) {
            if (auto* button = as<ToolButton>(widget))
                button->setImagePath(sampleProviderImage());
        } else if (className == QLatin1String("TextBrowser")) {
            if (auto* browser = as<TextBrowser>(widget))
                fillBrowser(browser);
        } else if (name == QLatin1String("imageBtnProviderParameters")
                   || name == QLatin1String("paymentImageButton")
                   || name == QLatin1String("inputSummProviderImage")) {
            if (auto* button = as<ToolButton>(widget))
                button->setImagePath(sampleProviderImage());
        } else if (className == QLatin1String("ScrollableList")) {
            if (auto* list = as<ScrollableList>(widget))
                fillScrollableList(list);
        } else if (className == QLatin1String("ListWidget")) {
            if (auto* list = as<ListWidget>(widget))
                fillListWidget(list);
        } else if (name.startsWith(QLatin1String("providerWidget"))
                   || name.startsWith(QLatin1String("favoritesProviderWidget"))
                   || className == QLatin1String("ProvidersTableWidget")) {
            // Three conditions lead here, so the prefix is tested again:
            // "favoritesProviderWidget2" is only cleared, while "providerWidget1" gets the caption
            // and picture of its kind.
            if (auto* table = as<ProvidersTableWidget>(widget))
                fillProvidersTable(table, name.startsWith(QLatin1String("favoritesProviderWidget")));
        }
    }
}

PELMARK_END_NAMESPACE
