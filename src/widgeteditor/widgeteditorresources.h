#pragma once

// The icons compiled into the editor library (cells, style editors).

// Registers the library's resources once; a static library's resources are only there
// after this call. The widgets that show the icons call it before building their forms.
void initWidgetEditorResources();
