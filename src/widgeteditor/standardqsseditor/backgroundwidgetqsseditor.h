#pragma once

// The style panel of a background widget: the standard panel without the text colour and
// font rows, which mean nothing for a background. Pasted parts still bring their text
// colour and font into the record.

#include "standardqsseditor.h"

class BackgroundWidgetQssEditor : public StandardQssEditor
{
    Q_OBJECT
public:
    BackgroundWidgetQssEditor(SessionManager* session, QWidget* previewWidget, WidgetStyle* style,
                              const QString& description, int subStyleIndex, QWidget* parent = nullptr);
};
