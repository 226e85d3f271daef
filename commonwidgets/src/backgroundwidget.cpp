/*
 * Builds a plain QLabel without extra window flags, adding no behaviour.
 */
#include "backgroundwidget.h"

PELMARK_BEGIN_NAMESPACE

BackgroundWidget::BackgroundWidget(QWidget* parent)
    : QLabel(parent, Qt::WindowFlags())
{ }

PELMARK_END_NAMESPACE
