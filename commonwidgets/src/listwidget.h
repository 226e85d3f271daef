#pragma once

// A list of values, each with a display text, an optional icon and a data value, shown a
// fixed number of rows at a time and scrolled row by row with an up and a down label; a
// release of the mouse on an entry emits the entry's data and text.

#include "pelmarknamespace.h"
#include "scrollpanel.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QTableWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class ListWidget : public QWidget
{
    Q_OBJECT
public:
    // Counts and percentages from forms are kept within these ranges.
    static constexpr int MinRowOnPage = 1;
    static constexpr int MaxRowOnPage = 70;

    ListWidget(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~ListWidget() override;

    // Form key "rowOnPage": at most this many entries are shown at once.
    int rowOnPage() const { return m_rowOnPage; }
    void setRowOnPage(int rows);
    // Form key "buttonsPercentSize".
    int buttonsPercentSize() const { return m_buttonsPercentSize; }
    void setButtonsPercentSize(int percent);

    QTableWidget* tableWidget() const { return m_table; }
    // Entries carry "display", "data" and "img" (an icon file path).
    QList<QVariantMap> items() const { return m_entries; }
    void setItems(const QList<QVariantMap>& items);
    // One entry per string: the string shown, its position as data.
    void setItems(const QStringList& items);
    // One entry per key in key order: the key shown, its value as data.
    void setItems(const QVariantMap& items);
    int topIndex() const { return m_topIndex; }
    const ScrollPanel& panel() const { return m_panel; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void processItemActivation(const QVariantMap& item);

signals:
    void itemActivated(const QVariantMap& item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable();

    SessionManager* m_session;  // not owned; may be null
    QString m_name;
    int m_rowOnPage = 10;
    int m_buttonsPercentSize = 15;
    QList<QVariantMap> m_entries;
    int m_topIndex = 0;
    QTableWidget* m_table = nullptr;
    ScrollPanel m_panel;
};

PELMARK_END_NAMESPACE
