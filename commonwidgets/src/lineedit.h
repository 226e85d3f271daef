#pragma once

// A plain editable input field with a select frame under it.

#include "baselineedit.h"
#include "pelmarknamespace.h"

PELMARK_BEGIN_NAMESPACE

class LineEdit : public BaseLineEditWidget
{
    Q_OBJECT
public:
    LineEdit(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~LineEdit() override;
};

PELMARK_END_NAMESPACE
