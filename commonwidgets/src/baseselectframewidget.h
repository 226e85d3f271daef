#pragma once

// A widget with a thin frame that the screen logic shows to mark the widget as selected.

#include "pelmarknamespace.h"

class QWidget;

PELMARK_BEGIN_NAMESPACE

class BaseSelectFrameWidget
{
public:
    virtual ~BaseSelectFrameWidget();

    // The frame that marks the widget as selected; null while there is none.
    virtual QWidget* selectFrame() const = 0;
    // Shows or hides the frame; nothing without one.
    void setSelected(bool on);
};

PELMARK_END_NAMESPACE
