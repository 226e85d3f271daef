#include "scrollablelist.h"

#include "kioskwidgetutils.h"
#include "provideritemwidget.h"
#include "sessionmanager.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

PELMARK_BEGIN_NAMESPACE

ScrollableList::ScrollableList(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_name(name)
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

    wirePagedList(this, m_panel, m_table, name, session);
    m_panel.box->setObjectName(name + QStringLiteral("ListBox"));
}

ScrollableList::~ScrollableList() = default;

void ScrollableList::setRowOnPage(int rows)
{
    m_rowOnPage = qBound(MinRowOnPage, rows, MaxRowOnPage);
    setListRowHeight(m_table, m_rowOnPage);
}

void ScrollableList::setButtonsPercentSize(int percent)
{
    m_buttonsPercentSize = qBound(0, percent, 100);
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

void ScrollableList::setItems(const QList<QVariantMap>& items)
{
    m_entries = items;
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_topIndex = 0;
    fillTable();
}

void ScrollableList::fillTable()
{
    m_table->setRowCount(0);
    m_table->setRowCount(m_rowOnPage);
    m_table->setColumnCount(1);
    const int count = m_entries.size();
    for (int i = m_topIndex; i < count && i - m_topIndex < m_rowOnPage; ++i) {
        const QVariantMap& entry = m_entries.at(i);
        auto* item = new ProviderItemWidget(true, m_session, this, 0);
        connect(item, &ProviderItemWidget::activateRow, this, &ScrollableList::widgetItemActivated);
        item->setObjectName(objectName());
        item->setItemData(QModelIndex(), entry.value(QStringLiteral("image")).toString(),
                          entry.value(QStringLiteral("text")).toString(), i);
        m_table->setCellWidget(i - m_topIndex, 0, item);
    }
    const bool placeholders = m_session && !m_session->isFormViewerRun();
    updatePagingLabels(m_panel, placeholders, m_rowOnPage, count, m_topIndex);
}

void ScrollableList::widgetItemActivated(qint64 id)
{
    if (id >= 0 && id < m_entries.size())
        emit itemActivated(m_entries.at(int(id)));
}

bool ScrollableList::eventFilter(QObject* watched, QEvent* event)
{
    bool moved = false;
    if (!pagedListEvent(m_panel, m_table, m_rowOnPage, watched, event, &m_topIndex, &moved))
        return false;
    if (moved)
        fillTable();
    return true;
}

void ScrollableList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setListRowHeight(m_table, m_rowOnPage);
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

PELMARK_END_NAMESPACE
