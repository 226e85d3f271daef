/*
 * Shows a window of entries as one-column table rows, each row a ListWidgetItem. The three
 * setItems overloads bring their input into one form, maps with "display" and "data", go back to
 * the top and call fillTable, which rebuilds the rows from m_topIndex on. An activated row comes
 * back through processItemActivation and leaves as itemActivated.
 */
#include "listwidget.h"

#include "kioskwidgetutils.h"
#include "listwidgetitem.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

ListWidget::ListWidget(SessionManager* session, const QString& name, QWidget* parent)
    : BasePagedList(session, name, 10, true, parent)
{
    initKioskForm(this, "ListWidget", 693, 619);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_table = makeListTable(this, "twListWidget");
    m_panel
        = buildScrollPanel(this, outer, 3, m_table, "lbListWidgetUp", "lbListWidgetDown", "ListWidget", true);

    m_panel.box->setObjectName(name + QStringLiteral("Box"));
    wirePanel();
}

ListWidget::~ListWidget() = default;

void ListWidget::setItems(const QList<QVariantMap>& items)
{
    // Reset before filling: an index left from a longer list could lie past the end of the new one
    // and show no rows.
    m_topIndex = 0;
    m_entries = items;
    fillTable();
}

void ListWidget::setItems(const QStringList& items)
{
    m_topIndex = 0;
    m_entries.clear();
    for (int i = 0; i < items.size(); ++i)
        m_entries << QVariantMap{{QStringLiteral("display"), items.at(i)}, {QStringLiteral("data"), i}};
    fillTable();
}

void ListWidget::setItems(const QVariantMap& items)
{
    m_topIndex = 0;
    m_entries.clear();
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        m_entries << QVariantMap{{QStringLiteral("display"), it.key()}, {QStringLiteral("data"), it.value()}};
    fillTable();
}

void ListWidget::fillTable()
{
    const int count = m_entries.size();
    // The page shows at most rowOnPage rows; the setting itself stays as the form gave it.
    const int rows = qMin(m_rowOnPage, qMax(0, count - m_topIndex));
    // Going to zero rows first discards the item widgets of the previous page.
    m_table->setRowCount(0);
    m_table->setRowCount(rows);
    m_table->setColumnCount(1);
    // With 13 entries, m_rowOnPage 10 and m_topIndex 5, rows is 8: entries 5 to 12 go to table
    // rows 0 to 7.
    for (int i = m_topIndex; i < count && i - m_topIndex < rows; ++i) {
        const QVariantMap& entry = m_entries.at(i);
        const QString itemName = objectName() + QStringLiteral("Item");
        auto* item = new ListWidgetItem(itemName, nullptr, m_session, this);
        connect(item, &ListWidgetItem::activated, this, &ListWidget::processItemActivation);
        item->setObjectName(itemName);
        // Values travel as strings, so position 2 becomes "2"; an entry without "img" gives an
        // empty path.
        item->setData(entry.value(QStringLiteral("display")).toString(),
                      entry.value(QStringLiteral("data")).toString(),
                      entry.value(QStringLiteral("img")).toString());
        m_table->setCellWidget(i - m_topIndex, 0, item);
    }
    updateLabels();
}

void ListWidget::processItemActivation(const QVariantMap& item)
{
    emit itemActivated(item);
}

PELMARK_END_NAMESPACE
