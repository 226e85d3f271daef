// The plug-in build's provider table never shows a number.

#include "providerstablewidget.h"

PELMARK_BEGIN_NAMESPACE

void ProvidersTableWidget::updateNumberLabel()
{ }

PELMARK_END_NAMESPACE
