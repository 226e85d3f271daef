// The designer build's viewer closes on Escape and keeps every key to itself.

#include "formviewer.h"

#include <QKeyEvent>

PELMARK_BEGIN_NAMESPACE

void FormViewer::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        emit manualClosed();
        close();
    }
}

PELMARK_END_NAMESPACE
