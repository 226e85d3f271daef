#pragma once

// A strip of favourite providers: a table between a previous and a next label. No screen
// of this system creates it.

#include "pelmarknamespace.h"

#include <QWidget>

class QLabel;
class QTableWidget;

PELMARK_BEGIN_NAMESPACE

class FavoritesProviderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FavoritesProviderWidget(QWidget* parent = nullptr);
    ~FavoritesProviderWidget() override;

    QTableWidget* favoritesTable() const { return m_table; }
    QLabel* nextLabel() const { return m_next; }
    QLabel* prevLabel() const { return m_prev; }
    // With at least one true, enables or disables each label; with both false hides both.
    void setNavigationEnabled(bool nextEnabled, bool prevEnabled);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void next();
    void prev();

private:
    QLabel* m_prev = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_next = nullptr;
};

PELMARK_END_NAMESPACE
