#pragma once

// A grid of provider items: the table divides its rectangle into rowCount x colCount
// cells of equal size and puts one provider item into each filled cell. Whoever fills it
// passes, per cell, the entry's model index, image path and caption, and connects to the
// item's signals. Forms name the tables "providerWidget" followed by the fill order.

#include "pelmarknamespace.h"
#include "widgetpadding.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QWidget>

PELMARK_BEGIN_NAMESPACE

class ProviderItemWidget;
class SessionManager;

class ProvidersTableWidget : public QWidget
{
    Q_OBJECT
public:
    // Row and column counts are kept within this range, whatever a form says.
    static constexpr int MinCellCount = 1;
    static constexpr int MaxCellCount = 70;

    ProvidersTableWidget(SessionManager* session, const QString& objectName, QWidget* parent = nullptr);
    ~ProvidersTableWidget() override;

    // Form key "kind": 0 group or provider, 1 provider, 2 group.
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    // Form keys "rowCount" and "colCount"; take effect at the next fill.
    int rowCount() const { return m_rowCount; }
    void setRowCount(int rows);
    int colCount() const { return m_colCount; }
    void setColCount(int columns);
    // Form key "autoSizeText"; a new value is passed to every item.
    bool autoSizeText() const { return m_autoSizeText; }
    void setAutoSizeText(bool on);
    // Form key "showText"; for items made afterwards.
    bool showText() const { return m_showText; }
    void setShowText(bool on) { m_showText = on; }
    // Form key "keepImageProportions"; for items filled afterwards.
    bool keepImageProportions() const { return m_keepImageProportions; }
    void setKeepImageProportions(bool on) { m_keepImageProportions = on; }
    // Form key "relevanceFillItems": carried for the form file.
    QList<int> relevanceFillItems() const { return m_relevanceFillItems; }
    void setRelevanceFillItems(const QList<int>& items) { m_relevanceFillItems = items; }
    // Form keys "padding" and "paddingContent" (text form); for items made afterwards.
    WidgetPadding padding() const { return m_padding; }
    void setPadding(const WidgetPadding& padding) { m_padding = padding; }
    WidgetPadding paddingContent() const { return m_paddingContent; }
    void setPaddingContent(const WidgetPadding& padding) { m_paddingContent = padding; }
    // The fill order, the number at the end of the object name.
    int tableIndex() const { return m_tableIndex; }

    // Removes every item; the counts stay (callers pass them).
    void resetTable(int rows, int columns);
    // Schedules every item for deletion and forgets them.
    void clearItems();
    // Makes, fills and shows the item of one cell (replacing an item in it at once); the
    // table keeps it. updateItemsGeometry() places it.
    ProviderItemWidget* setItem(int row, int column, const QModelIndex& index, const QString& imagePath,
                                const QString& caption);
    // Gives every item the rectangle of its cell.
    void updateItemsGeometry();
    // Refits and restyles every item's caption.
    void scaleItemsText();
    // Takes the number from the object name and shows it in red while no form viewer runs;
    // the plug-in's build shows no number (providerstablewidget_designer.cpp,
    // providerstablewidget_plugin.cpp).
    void updateNumberLabel();

    ProviderItemWidget* itemAt(int row, int column) const;
    // The items with their cells (column, row).
    QList<ProviderItemWidget*> items() const;
    int itemCount() const { return m_items.size(); }
    QLabel* numberLabel() const { return m_numberLabel; }
    SessionManager* sessionManager() const { return m_session; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the captions of the items filled but not placed yet.
    void fitUnplacedCaptions();
    QRect cellRect(int column, int row) const;

    int m_colCount = 4;
    int m_rowCount = 3;
    int m_tableIndex = 0;
    bool m_autoSizeText = true;
    QList<int> m_relevanceFillItems;
    int m_kind = 0;
    QPointer<QLabel> m_numberLabel;
    SessionManager* m_session;  // not owned
    // Cell (column, row) to its item.
    QMap<QPair<int, int>, ProviderItemWidget*> m_items;
    bool m_showText = true;
    bool m_keepImageProportions = true;
    WidgetPadding m_padding;
    WidgetPadding m_paddingContent;
    // Items filled and not placed yet: their captions fit once, in their cells, or at the
    // latest when the event loop next runs (before any paint).
    QList<QPointer<ProviderItemWidget>> m_unplaced;
    bool m_fitPosted = false;
    // Where the caption of the last item placed in a cell ended, for the item of the next
    // fill in that cell (its caption is fitted there before it is first polished).
    struct CaptionPlace
    {
        QSize itemSize;
        bool withImage = false;
        QRect captionRect;
    };
    QHash<QPair<int, int>, CaptionPlace> m_captionPlaces;
};

PELMARK_END_NAMESPACE
