/*
 * Builds the standard style panel and then hides its text controls, which exist only once the base
 * constructor has run.
 */
#include "backgroundwidgetqsseditor.h"

BackgroundWidgetQssEditor::BackgroundWidgetQssEditor(SessionManager* session, QWidget* previewWidget,
                                                     WidgetStyle* style, const QString& description,
                                                     int subStyleIndex, QWidget* parent)
    : StandardQssEditor(session, previewWidget, style, description, subStyleIndex, parent)
{
    hideTextControls();
}
