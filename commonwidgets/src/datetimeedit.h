#pragma once

// A read-only line edit with the input mask of a date and a time, styled and fitted like
// the other input fields; its text changes only through the program.

#include "baselineedit.h"
#include "pelmarknamespace.h"

PELMARK_BEGIN_NAMESPACE

class DateTimeEdit : public BaseLineEditWidget
{
    Q_OBJECT
public:
    DateTimeEdit(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~DateTimeEdit() override;
};

PELMARK_END_NAMESPACE
