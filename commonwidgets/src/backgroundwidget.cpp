#include "backgroundwidget.h"

BackgroundWidget::BackgroundWidget(QWidget* parent)
    : QLabel(parent, Qt::WindowFlags())
{ }
