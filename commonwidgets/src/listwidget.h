#pragma once

// A list of values, each with a display text, an optional icon and a data value, shown a
// fixed number of rows at a time and scrolled row by row with an up and a down label; a
// release of the mouse on an entry emits the entry's data and text.

#include "pelmarknamespace.h"
#include "scrollpanel.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class ListWidget : public BasePagedList
{
    Q_OBJECT
public:
    // session may be null.
    ListWidget(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~ListWidget() override;

    // Entries carry "display", "data" and "img" (an icon file path).
    void setItems(const QList<QVariantMap>& items);
    // One entry per string: the string shown, its position as data.
    void setItems(const QStringList& items);
    // One entry per key in key order: the key shown, its value as data.
    void setItems(const QVariantMap& items);

public slots:
    void processItemActivation(const QVariantMap& item);

private:
    void fillTable() override;
};

PELMARK_END_NAMESPACE
