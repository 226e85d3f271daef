#pragma once

// A list of entries (each with a text and an image) shown a fixed number of rows at a time
// as provider items, scrolled row by row with an up and a down label; pressing an entry
// emits the entry's map.

#include "pelmarknamespace.h"
#include "scrollpanel.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QTableWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class ScrollableList : public QWidget
{
    Q_OBJECT
public:
    // Counts and percentages from forms are kept within these ranges.
    static constexpr int MinRowOnPage = 1;
    static constexpr int MaxRowOnPage = 70;

    ScrollableList(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~ScrollableList() override;

    // Form key "rowOnPage"; the row height follows at once, the rows at the next fill.
    int rowOnPage() const { return m_rowOnPage; }
    void setRowOnPage(int rows);
    // Form key "buttonsPercentSize": side of the up and down labels in percent of the width.
    int buttonsPercentSize() const { return m_buttonsPercentSize; }
    void setButtonsPercentSize(int percent);

    QTableWidget* tableWidget() const { return m_table; }
    QList<QVariantMap> items() const { return m_entries; }
    // Entries carry their text under "text" and their image path under "image".
    void setItems(const QList<QVariantMap>& items);
    int topIndex() const { return m_topIndex; }
    const ScrollPanel& panel() const { return m_panel; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void widgetItemActivated(qint64 id);

signals:
    void itemActivated(const QVariantMap& item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable();

    SessionManager* m_session;  // not owned
    QString m_name;
    int m_rowOnPage = 2;
    int m_buttonsPercentSize = 15;
    QList<QVariantMap> m_entries;
    int m_topIndex = 0;
    QTableWidget* m_table = nullptr;
    ScrollPanel m_panel;
};

PELMARK_END_NAMESPACE
