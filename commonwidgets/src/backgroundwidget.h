#pragma once

// The bottom layer of every form: a label over the whole form that shows the form's
// background as the skin's style sheet paints it.

#include "pelmarknamespace.h"

#include <QLabel>

PELMARK_BEGIN_NAMESPACE

class BackgroundWidget : public QLabel
{
    Q_OBJECT
public:
    explicit BackgroundWidget(QWidget* parent = nullptr);
};

PELMARK_END_NAMESPACE
