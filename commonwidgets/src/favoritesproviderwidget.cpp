/*
 * Places a table between two labels that act as buttons. The labels are watched through
 * eventFilter(), which turns a mouse press into next() or prev(); turning the page in the table is
 * left to whoever receives these signals. setNavigationEnabled() decides which label reacts.
 */
#include "favoritesproviderwidget.h"

#include "kioskwidgetutils.h"
#include "provideritemdelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

FavoritesProviderWidget::FavoritesProviderWidget(QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "FavoritesProviderWidget", 580, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    layout->addLayout(row);
    m_prev = new QLabel(this);
    m_prev->setObjectName(QStringLiteral("lbFavoritesPrev"));
    m_prev->setMinimumSize(50, 0);
    row->addWidget(m_prev);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("favoritesTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    row->addWidget(m_table);
    m_next = new QLabel(this);
    m_next->setObjectName(QStringLiteral("lbFavoritesNext"));
    m_next->setMinimumSize(50, 0);
    row->addWidget(m_next);

    // A view does not own its delegate, so the table is made the parent to have it deleted with
    // the table.
    m_table->setItemDelegate(new ProviderItemDelegate(m_table));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setShowGrid(false);
    m_next->installEventFilter(this);
    m_prev->installEventFilter(this);
}

FavoritesProviderWidget::~FavoritesProviderWidget() = default;

void FavoritesProviderWidget::setNavigationEnabled(bool nextEnabled, bool prevEnabled)
{
    // With both false the labels are only hidden and their enabled state stays as it was.
    if (nextEnabled || prevEnabled) {
        m_next->setEnabled(nextEnabled);
        m_prev->setEnabled(prevEnabled);
    } else {
        m_next->hide();
        m_prev->hide();
    }
}

bool FavoritesProviderWidget::eventFilter(QObject* watched, QEvent* event)
{
    // QLabel has no click signal, hence the filter on the press.
    if (event->type() == QEvent::MouseButtonPress) {
        // The enabled state has to be tested here, because an event filter sees the mouse press
        // before the disabled label discards it. Returning false below leaves the event to the
        // label.
        if (watched == m_next && m_next->isEnabled())
            emit next();
        else if (watched == m_prev && m_prev->isEnabled())
            emit prev();
    }
    return false;
}

PELMARK_END_NAMESPACE
