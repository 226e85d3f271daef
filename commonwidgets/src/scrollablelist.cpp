/*
 * Shows a window of up to m_rowOnPage entries starting at m_topIndex. setItems() stores the
 * entries and goes back to the top; fillTable() builds new item widgets for the window, and
 * BasePagedList calls it again after a scroll step. A pressed item reports its index in m_entries,
 * which widgetItemActivated() turns into the entry's map.
 */
#include "scrollablelist.h"

#include "kioskwidgetutils.h"
#include "provideritemwidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

PELMARK_BEGIN_NAMESPACE

ScrollableList::ScrollableList(SessionManager* session, const QString& name, QWidget* parent)
    : BasePagedList(session, name, 2, false, parent)
{
    initKioskForm(this, "ScrollableList", 612, 404);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_table = makeListTable(this, "twScrollableList");
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->verticalHeader()->setMinimumSectionSize(16);
    m_panel = buildScrollPanel(this, outer, 0, m_table, "lbScrollableListUp", "lbScrollableListDown",
                               "ScrollableList", true);

    // Needs m_table and m_panel set, as it names their widgets and installs the event filters.
    wirePanel();
    m_panel.box->setObjectName(name + QStringLiteral("ListBox"));
}

ScrollableList::~ScrollableList() = default;

void ScrollableList::setItems(const QList<QVariantMap>& items)
{
    m_entries = items;
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_topIndex = 0;
    fillTable();
}

void ScrollableList::fillTable()
{
    // Dropping to no rows removes the item widgets of the previous fill.
    m_table->setRowCount(0);
    m_table->setRowCount(m_rowOnPage);
    m_table->setColumnCount(1);
    const int count = m_entries.size();
    // With 5 entries, 2 rows and m_topIndex 3, entries 3 and 4 go to rows 0 and 1.
    for (int i = m_topIndex; i < count && i - m_topIndex < m_rowOnPage; ++i) {
        const QVariantMap& entry = m_entries.at(i);
        auto* item = new ProviderItemWidget(true, m_session, this, 0);
        connect(item, &ProviderItemWidget::activateRow, this, &ScrollableList::widgetItemActivated);
        item->setObjectName(objectName());
        // The row id is the index in m_entries, not the table row, so it holds at any scroll
        // position.
        item->setItemData(QModelIndex(), entry.value(QStringLiteral("image")).toString(),
                          entry.value(QStringLiteral("text")).toString(), i);
        m_table->setCellWidget(i - m_topIndex, 0, item);
    }
    updateLabels();
}

void ScrollableList::widgetItemActivated(qint64 id)
{
    if (id >= 0 && id < m_entries.size())
        emit itemActivated(m_entries.at(int(id)));
}

PELMARK_END_NAMESPACE
