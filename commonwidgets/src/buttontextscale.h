#pragma once

// The fitting operations of a widget whose text is the caption of an inner push button:
// the button's rectangle, font, metrics and caption, centred, without a size notice.

#include "basetextscalewidget.h"
#include "pelmarknamespace.h"

class QPushButton;

PELMARK_BEGIN_NAMESPACE

class ButtonTextScale : public BaseTextScaleWidget
{
public:
    QRect textRect() const override;
    QFont textFont() const override;
    QFontMetrics textFontMetrics() const override;
    QString shownText() const override;
    int textFlags() const override;
    void notifySizeChanged() override;

protected:
    QPushButton* m_button = nullptr;  // set by the widget's form
};

PELMARK_END_NAMESPACE
