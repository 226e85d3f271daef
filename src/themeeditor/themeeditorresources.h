#pragma once

// Registers the icons of the skin and texture editors, with those of the editor and kiosk
// widget libraries that they show too; once per process.
void initThemeEditorResources();
