#pragma once

// A list of entries (each with a text and an image) shown a fixed number of rows at a time
// as provider items, scrolled row by row with an up and a down label; pressing an entry
// emits the entry's map.

#include "pelmarknamespace.h"
#include "scrollpanel.h"

#include <QList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class ScrollableList : public BasePagedList
{
    Q_OBJECT
public:
    ScrollableList(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~ScrollableList() override;

    // Entries carry their text under "text" and their image path under "image".
    void setItems(const QList<QVariantMap>& items);

public slots:
    void widgetItemActivated(qint64 id);

private:
    void fillTable() override;
};

PELMARK_END_NAMESPACE
