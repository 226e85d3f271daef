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
    const int height = table->height() / (rowOnPage > 0 ? rowOnPage : 1);
    QHeaderView* header = table->verticalHeader();
    header->setMinimumSectionSize(0);
    header->setMaximumSectionSize(height);
    header->setMinimumSectionSize(height);
    header->setDefaultSectionSize(height);
}

void setLabelSide(QWidget* owner, int percent, const ScrollPanel& panel)
{
    const int side = owner->width() * percent / 100;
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

void wirePagedList(QObject* owner, const ScrollPanel& panel, QTableWidget* table, const QString& name,
                   SessionManager* session)
{
    panel.down->setObjectName(name + QStringLiteral("LbDown"));
    panel.up->setObjectName(name + QStringLiteral("LbUp"));
    table->setObjectName(name + QStringLiteral("List"));
    panel.up->installEventFilter(owner);
    panel.down->installEventFilter(owner);
    table->installEventFilter(owner);
    if (session && session->isFormViewerRun()) {
        panel.up->setText(QString());
        panel.down->setText(QString());
    }
}

bool pagedListEvent(const ScrollPanel& panel, QTableWidget* table, int rowOnPage, QObject* watched,
                    QEvent* event, int* topIndex, bool* moved)
{
    *moved = false;
    if (watched == table && event->type() == QEvent::Resize) {
        setListRowHeight(table, rowOnPage);
        return false;
    }
    return movePageByPress(panel, watched, event, topIndex, moved);
}

PELMARK_END_NAMESPACE
