#pragma once

// The icons of the designer's own windows (structure panel, main window), compiled into
// the designer library from designer.qrc.

// Registers the resources once; a static library's resources are only there after this
// call. The windows that show the icons call it before building their forms.
void initDesignerResources();
