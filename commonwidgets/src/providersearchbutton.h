#pragma once

// A push button that carries the kind of provider search it starts: 1 "Simple text
// search", 2 "Barcode search".

#include "pelmarknamespace.h"
#include "pushbutton.h"

PELMARK_BEGIN_NAMESPACE

class ProviderSearchButton : public PushButton
{
    Q_OBJECT
public:
    ProviderSearchButton(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~ProviderSearchButton() override;

    // Form key "searchType".
    int searchType() const { return m_searchType; }
    void setSearchType(int type) { m_searchType = type; }

public slots:
    void processClick();

private:
    int m_searchType = 1;
};

PELMARK_END_NAMESPACE
