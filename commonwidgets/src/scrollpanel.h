#pragma once

// The frame that the paged kiosk lists and the text browser share: a group box holding
// the content on the left and, on the right, an "up" and a "down" label between two
// vertical spacers; and the sizing and paging rules of those labels.

#include "pelmarknamespace.h"

class QBoxLayout;
class QEvent;
class QGroupBox;
class QLabel;
class QObject;
class QString;
class QTableWidget;
class QWidget;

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

// The wiring of a paged list: its labels and table named "<name>LbUp", "<name>LbDown" and
// "<name>List", the owner filtering the label presses and the table's resizes (the rows
// follow the table's own height), and the labels' texts emptied in the form viewer.
void wirePagedList(QObject* owner, const ScrollPanel& panel, QTableWidget* table, const QString& name,
                   SessionManager* session);
// The owner's filter of a paged list: a resize of the table sets its row height (not
// consumed); a label press moves the page. True when the event is consumed; *moved tells
// whether the page changed and is to be filled again.
bool pagedListEvent(const ScrollPanel& panel, QTableWidget* table, int rowOnPage, QObject* watched,
                    QEvent* event, int* topIndex, bool* moved);

PELMARK_END_NAMESPACE
