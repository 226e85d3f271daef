/*
 * Toggles the frame that selectFrame() returns, asking for it again on each call.
 */
#include "baseselectframewidget.h"

#include <QWidget>

PELMARK_BEGIN_NAMESPACE

BaseSelectFrameWidget::~BaseSelectFrameWidget() = default;

void BaseSelectFrameWidget::setSelected(bool on)
{
    if (QWidget* frame = selectFrame())
        frame->setVisible(on);
}

PELMARK_END_NAMESPACE
