#pragma once

// The bottom layer of every form: a label over the whole form that shows the form's
// background as the skin's style sheet paints it.

#include <QLabel>

class BackgroundWidget : public QLabel
{
    Q_OBJECT
public:
    explicit BackgroundWidget(QWidget* parent = nullptr);
};
