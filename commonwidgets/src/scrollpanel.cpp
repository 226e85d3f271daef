/*
 * Builds and drives lists that show one page of rows and scroll by an up and a down label instead
 * of scroll bars. The free functions build the box, size rows and labels and interpret presses;
 * BasePagedList ties them to its state. A derived class creates m_table and m_panel and then calls
 * wirePanel(), which installs the event filter that scrolling depends on. A press that moves
 * m_topIndex, by one row, is followed by fillTable(), which the derived class supplies.
 */
#include "scrollpanel.h"

#include "sessionmanager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

PELMARK_BEGIN_NAMESPACE

ScrollPanel buildScrollPanel(QWidget* owner, QBoxLayout* outer, int innerMargin, QWidget* content,
                             const char* upName, const char* downName, const char* context,
                             bool centredLabels)
{
    ScrollPanel panel;
    panel.box = new QGroupBox(owner);
    panel.box->setObjectName(QStringLiteral("groupBox"));
    panel.box->setTitle(QString());
    outer->addWidget(panel.box);
    auto* row = new QHBoxLayout(panel.box);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
    row->addWidget(content);  // reparents the content into the box
    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    row->addLayout(column);
    // This spacer and the one below the labels share the spare height, which keeps the labels in
    // the vertical middle.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    panel.up = new QLabel(panel.box);
    panel.up->setObjectName(QString::fromLatin1(upName));
    panel.up->setText(QCoreApplication::translate(context, "Up"));
    column->addWidget(panel.up);
    panel.down = new QLabel(panel.box);
    panel.down->setObjectName(QString::fromLatin1(downName));
    panel.down->setText(QCoreApplication::translate(context, "Down"));
    column->addWidget(panel.down);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    if (centredLabels) {
        panel.up->setAlignment(Qt::AlignCenter);
        panel.down->setAlignment(Qt::AlignCenter);
    }
    return panel;
}

QTableWidget* makeListTable(QWidget* parent, const char* name)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    // Scrolling is left to the two labels, so both bars stay off even when rows do not fit.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setShowGrid(false);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    return table;
}

void setListRowHeight(QTableWidget* table, int rowOnPage)
{
    // Integer division: 405 pixels for 2 rows give 202 each, and one pixel is left over. A count
    // of 0 or less is treated as 1, which avoids a division by zero.
    const int height = table->height() / (rowOnPage > 0 ? rowOnPage : 1);
    QHeaderView* header = table->verticalHeader();
    // The minimum goes to 0 first, so that the new maximum can be lower than the old minimum; with
    // both bounds then at height, rows have just that size.
    header->setMinimumSectionSize(0);
    header->setMaximumSectionSize(height);
    header->setMinimumSectionSize(height);
    header->setDefaultSectionSize(height);
}

// Both labels get a square minimum size from the owner's width: 612 wide at 10 percent gives 61.
// The product is taken in 64 bits so that a large percent does not overflow before it is bounded.
void setLabelSide(QWidget* owner, int percent, const ScrollPanel& panel)
{
    // A percent out of 0..100 is kept; the side stays within what a widget can take.
    const int side = int(qBound<qint64>(0, qint64(owner->width()) * percent / 100, QWIDGETSIZE_MAX));
    panel.up->setMinimumSize(side, side);
    panel.down->setMinimumSize(side, side);
}

void updatePagingLabels(const ScrollPanel& panel, bool placeholders, int rowOnPage, int count, int topIndex)
{
    if (placeholders) {
        panel.up->show();
        panel.down->show();
        return;
    }
    // With 5 entries and 2 rows, index 0 shows only down, 1 and 2 show both, and 3 shows only up,
    // since 3 + 2 reaches the count.
    if (rowOnPage < count) {
        panel.up->setVisible(topIndex != 0);
        panel.down->setVisible(topIndex + rowOnPage < count);
    } else {
        panel.up->hide();
        panel.down->hide();
    }
}

int pagingStep(const ScrollPanel& panel, QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return 0;
    if (watched == panel.down)
        return 1;
    if (watched == panel.up)
        return -1;
    return 0;
}

// The result tells whether a label was pressed, *moved whether the index changed: a press on up at
// index 0 returns true with *moved false, so the event is consumed without a refill.
bool movePageByPress(const ScrollPanel& panel, QObject* watched, QEvent* event, int* topIndex, bool* moved)
{
    *moved = false;
    const int step = pagingStep(panel, watched, event);
    if (step == 0)
        return false;
    if (step > 0) {
        ++*topIndex;
        *moved = true;
    } else if (*topIndex != 0) {
        --*topIndex;
        *moved = true;
    }
    return true;
}

BasePagedList::BasePagedList(SessionManager* session, const QString& name, int rowOnPage,
                             bool stretchWithRowHeight, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_name(name)
    , m_rowOnPage(rowOnPage)
    , m_stretchWithRowHeight(stretchWithRowHeight)
{ }

BasePagedList::~BasePagedList() = default;

void BasePagedList::setRowOnPage(int rows)
{
    m_rowOnPage = qBound(0, rows, MaxRowOnPage);
    setRowHeight();
}

void BasePagedList::setButtonsPercentSize(int percent)
{
    m_buttonsPercentSize = percent;
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

bool BasePagedList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::Resize) {
        setListRowHeight(m_table, m_rowOnPage);
        // False lets the table handle its own resize as well.
        return false;
    }
    bool moved = false;
    if (!movePageByPress(m_panel, watched, event, &m_topIndex, &moved))
        return false;
    if (moved)
        fillTable();
    return true;
}

void BasePagedList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setRowHeight();
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

void BasePagedList::wirePanel()
{
    m_panel.down->setObjectName(m_name + QStringLiteral("LbDown"));
    m_panel.up->setObjectName(m_name + QStringLiteral("LbUp"));
    m_table->setObjectName(m_name + QStringLiteral("List"));
    m_panel.up->installEventFilter(this);
    m_panel.down->installEventFilter(this);
    m_table->installEventFilter(this);
    if (m_session && m_session->isFormViewerRun()) {
        m_panel.up->setText(QString());
        m_panel.down->setText(QString());
    }
}

void BasePagedList::updateLabels()
{
    // Without a session the labels follow the position, as in the viewer.
    const bool placeholders = m_session && !m_session->isFormViewerRun();
    updatePagingLabels(m_panel, placeholders, m_rowOnPage, m_entries.size(), m_topIndex);
}

void BasePagedList::setRowHeight()
{
    setListRowHeight(m_table, m_rowOnPage);
    if (m_stretchWithRowHeight)
        m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

PELMARK_END_NAMESPACE
