#pragma once

// The frame that the paged kiosk lists and the text browser share: a group box holding
// the content on the left and, on the right, an "up" and a "down" label between two
// vertical spacers; the sizing and paging rules of those labels; and the base of the lists
// that page a table of entries row by row.

#include "pelmarknamespace.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QBoxLayout;
class QEvent;
class QGroupBox;
class QLabel;
class QObject;
class QResizeEvent;
class QTableWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

struct ScrollPanel
{
    QGroupBox* box = nullptr;
    QLabel* up = nullptr;
    QLabel* down = nullptr;
};

// Builds "groupBox" into outer, with "horizontalLayout" (spacing 0, margins innerMargin) in
// it holding content (moved into the box) and the "verticalLayout" of the two labels, which
// read "Up" and "Down" translated in the context.
ScrollPanel buildScrollPanel(QWidget* owner, QBoxLayout* outer, int innerMargin, QWidget* content,
                             const char* upName, const char* downName, const char* context,
                             bool centredLabels);

// A table without scroll bars, grid, headers, editing or selection, as the lists use it.
QTableWidget* makeListTable(QWidget* parent, const char* name);

// Every row of the table rowOnPage-th of its height (the whole height for 0 rows).
void setListRowHeight(QTableWidget* table, int rowOnPage);
// Both labels at least percent of the owner's width on each side.
void setLabelSide(QWidget* owner, int percent, const ScrollPanel& panel);
// With placeholders (the editor) both labels show; otherwise up shows when rows lie above
// the page and down when rows lie below it, and both hide when all rows fit.
void updatePagingLabels(const ScrollPanel& panel, bool placeholders, int rowOnPage, int count, int topIndex);
// The row step of a press on the up (-1) or down (+1) label; 0 for any other event.
int pagingStep(const ScrollPanel& panel, QObject* watched, QEvent* event);
// A press on the down label moves *topIndex one row on, one on the up label one row back
// (not before the first row). True when the event was such a press, which is consumed;
// *moved tells whether the page changed.
bool movePageByPress(const ScrollPanel& panel, QObject* watched, QEvent* event, int* topIndex, bool* moved);

// A list of entries (ListWidget, ScrollableList) shown rowOnPage rows at a time in a table
// beside the up and down labels, and moved one row on or back by a press on a label. The
// list builds its table and frame and fills a page its own way.
class BasePagedList : public QWidget
{
    Q_OBJECT
public:
    // The most rows a form can ask for, so that no form makes a list create rows without
    // end (the property editor offers 1 to 70).
    static constexpr int MaxRowOnPage = 70;

    // Form key "rowOnPage": at most this many entries are shown at once (0: none, the row
    // as high as the table), kept within 0..MaxRowOnPage; the row height follows at once,
    // the rows at the next fill.
    int rowOnPage() const { return m_rowOnPage; }
    void setRowOnPage(int rows);
    // Form key "buttonsPercentSize": side of the up and down labels in percent of the width,
    // kept as the form gives it.
    int buttonsPercentSize() const { return m_buttonsPercentSize; }
    void setButtonsPercentSize(int percent);

    QTableWidget* tableWidget() const { return m_table; }
    QList<QVariantMap> items() const { return m_entries; }
    int topIndex() const { return m_topIndex; }
    const ScrollPanel& panel() const { return m_panel; }

    // A resize of the table sets its row height (not consumed); a press on a label moves
    // the page and fills it again when it moved (consumed).
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void itemActivated(const QVariantMap& item);

protected:
    // stretchWithRowHeight: the table's column stretches wherever the row height is set;
    // otherwise the list stretches it itself.
    BasePagedList(SessionManager* session, const QString& name, int rowOnPage, bool stretchWithRowHeight,
                  QWidget* parent);
    ~BasePagedList() override;

    void resizeEvent(QResizeEvent* event) override;

    // Shows the entries from topIndex on.
    virtual void fillTable() = 0;

    // Once the table and the frame are built: the labels and the table named
    // "<name>LbUp", "<name>LbDown" and "<name>List", this list filtering the label presses
    // and the table's resizes, and the labels' texts emptied in the form viewer.
    void wirePanel();
    // The labels after a fill: both shown in the editor (a session outside the form viewer),
    // otherwise as the page lies among the entries.
    void updateLabels();

    SessionManager* m_session;  // not owned
    QString m_name;
    int m_rowOnPage;
    int m_buttonsPercentSize = 15;
    QList<QVariantMap> m_entries;
    int m_topIndex = 0;
    QTableWidget* m_table = nullptr;
    ScrollPanel m_panel;

private:
    void setRowHeight();

    bool m_stretchWithRowHeight;
};

PELMARK_END_NAMESPACE
