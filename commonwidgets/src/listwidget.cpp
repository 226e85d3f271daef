#include "listwidget.h"

#include "kioskwidgetutils.h"
#include "listwidgetitem.h"
#include "sessionmanager.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

ListWidget::ListWidget(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_name(name)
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
    wirePagedList(this, m_panel, m_table, name, session);
}

ListWidget::~ListWidget() = default;

void ListWidget::setRowOnPage(int rows)
{
    m_rowOnPage = qBound(MinRowOnPage, rows, MaxRowOnPage);
    setListRowHeight(m_table, m_rowOnPage);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void ListWidget::setButtonsPercentSize(int percent)
{
    m_buttonsPercentSize = qBound(0, percent, 100);
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

void ListWidget::setItems(const QList<QVariantMap>& items)
{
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
    m_table->setRowCount(0);
    m_table->setRowCount(rows);
    m_table->setColumnCount(1);
    for (int i = m_topIndex; i < count && i - m_topIndex < rows; ++i) {
        const QVariantMap& entry = m_entries.at(i);
        const QString itemName = objectName() + QStringLiteral("Item");
        auto* item = new ListWidgetItem(itemName, nullptr, m_session, this);
        connect(item, &ListWidgetItem::activated, this, &ListWidget::processItemActivation);
        item->setObjectName(itemName);
        item->setData(entry.value(QStringLiteral("display")).toString(),
                      entry.value(QStringLiteral("data")).toString(),
                      entry.value(QStringLiteral("img")).toString());
        m_table->setCellWidget(i - m_topIndex, 0, item);
    }
    const bool placeholders = m_session && !m_session->isFormViewerRun();
    updatePagingLabels(m_panel, placeholders, m_rowOnPage, count, m_topIndex);
}

void ListWidget::processItemActivation(const QVariantMap& item)
{
    emit itemActivated(item);
}

bool ListWidget::eventFilter(QObject* watched, QEvent* event)
{
    bool moved = false;
    if (!pagedListEvent(m_panel, m_table, m_rowOnPage, watched, event, &m_topIndex, &moved))
        return false;
    if (moved)
        fillTable();
    return true;
}

void ListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setListRowHeight(m_table, m_rowOnPage);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

PELMARK_END_NAMESPACE
