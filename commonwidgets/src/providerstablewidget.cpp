#include "providerstablewidget.h"

#include "kioskwidgetutils.h"
#include "namenumbers.h"
#include "provideritemwidget.h"
#include "sessionmanager.h"
#include "textlabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <utility>

PELMARK_BEGIN_NAMESPACE

namespace {

QEvent::Type fitUnplacedEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

}  // namespace

ProvidersTableWidget::ProvidersTableWidget(SessionManager* session, const QString& objectName,
                                           QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "ProvidersTableWidget", 593, 482);
    setObjectName(objectName);
    m_tableIndex = trailingNumber(objectName);
    updateNumberLabel();
    resetTable(m_rowCount, m_colCount);
}

ProvidersTableWidget::~ProvidersTableWidget() = default;

void ProvidersTableWidget::setRowCount(int rows)
{
    m_rowCount = qBound(MinCellCount, rows, MaxCellCount);
}

void ProvidersTableWidget::setColCount(int columns)
{
    m_colCount = qBound(MinCellCount, columns, MaxCellCount);
}

void ProvidersTableWidget::setAutoSizeText(bool on)
{
    if (on == m_autoSizeText)
        return;
    m_autoSizeText = on;
    for (ProviderItemWidget* item : qAsConst(m_items))
        item->setAutoSizeText(on);
}

void ProvidersTableWidget::resetTable(int rows, int columns)
{
    Q_UNUSED(rows)
    Q_UNUSED(columns)
    clearItems();
}

void ProvidersTableWidget::clearItems()
{
    fitUnplacedCaptions();
    m_captionPlaces.clear();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        ProviderItemWidget* item = it.value();
        TextLabel* caption = item->captionLabel();
        if (caption && !caption->isHidden() && item->geometry() == cellRect(it.key().first, it.key().second))
            m_captionPlaces.insert(it.key(), {item->size(), item->isImageShown(), caption->textRect()});
        item->deleteLater();
    }
    m_items.clear();
}

ProviderItemWidget* ProvidersTableWidget::setItem(int row, int column, const QModelIndex& index,
                                                  const QString& imagePath, const QString& caption)
{
    auto* item = new ProviderItemWidget(m_showText, m_session, this, m_tableIndex, this);
    item->setAutoSizeText(m_autoSizeText);
    const QPair<int, int> cell(column, row);
    if (ProviderItemWidget* old = m_items.take(cell))
        delete old;
    m_items.insert(cell, item);
    // A fill places its items next (updateItemsGeometry): the caption fits there, not at
    // the form's size it has when shown; an item left unplaced fits before the next paint.
    item->captionLabel()->holdFit();
    m_unplaced.append(item);
    if (!m_fitPosted) {
        m_fitPosted = true;
        QCoreApplication::postEvent(this, new QEvent(fitUnplacedEventType()), Qt::HighEventPriority);
    }
    // The caption of the item last placed in this cell, at the same size and with an image
    // as well or not, ended at the rectangle this one will most likely end at.
    const auto place = m_captionPlaces.constFind(cell);
    if (place != m_captionPlaces.cend() && place->itemSize == cellRect(column, row).size()
        && place->withImage == !imagePath.isEmpty())
        item->setCaptionRectToBe(place->captionRect);
    // Sized like its cell (not yet placed), the item is laid out once, at the size it keeps.
    item->resize(cellRect(column, row).size());
    item->setContent(index, imagePath, caption, m_keepImageProportions);
    item->show();
    return item;
}

QRect ProvidersTableWidget::cellRect(int column, int row) const
{
    const int cellWidth = width() / m_colCount;
    const int cellHeight = height() / m_rowCount;
    return QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
}

void ProvidersTableWidget::updateItemsGeometry()
{
    const QList<QPointer<ProviderItemWidget>> unplaced = std::exchange(m_unplaced, {});
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        // The item's layouts take its caption through sizes on the way to the cell's (its
        // height is fixed through 0): it fits once, in the cell.
        const BaseTextScaleWidget::FitHold hold(it.value()->captionLabel());
        if (unplaced.contains(it.value()))
            it.value()->captionLabel()->releaseFit();
        it.value()->setGeometry(cellRect(it.key().first, it.key().second));
    }
}

void ProvidersTableWidget::scaleItemsText()
{
    fitUnplacedCaptions();
    for (ProviderItemWidget* item : qAsConst(m_items))
        item->scaleCaption();
}

ProviderItemWidget* ProvidersTableWidget::itemAt(int row, int column) const
{
    return m_items.value(QPair<int, int>(column, row), nullptr);
}

QList<ProviderItemWidget*> ProvidersTableWidget::items() const
{
    return m_items.values();
}

void ProvidersTableWidget::fitUnplacedCaptions()
{
    for (const QPointer<ProviderItemWidget>& item : std::exchange(m_unplaced, {}))
        if (item)
            item->captionLabel()->releaseFit();
}

bool ProvidersTableWidget::event(QEvent* event)
{
    if (event->type() == fitUnplacedEventType()) {
        m_fitPosted = false;
        fitUnplacedCaptions();
        return true;
    }
    return QWidget::event(event);
}

void ProvidersTableWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateItemsGeometry();
}

PELMARK_END_NAMESPACE
