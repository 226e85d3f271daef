// The layouts of the common library's types that cross the plug-in interface by pointer.

#include "buildlayout.h"
#include "terminaltheme.h"

PELMARK_BEGIN_NAMESPACE

QStringList BuildLayout::commonWidgets()
{
    const TerminalTheme theme;
    return {
        Line<TerminalTheme>("TerminalTheme", theme)
            .member("m_namedStyles", &TerminalTheme::m_namedStyles)
            .member("m_path", &TerminalTheme::m_path)
            .member("m_imagesPath", &TerminalTheme::m_imagesPath)
            .member("m_texturePath", &TerminalTheme::m_texturePath)
            .member("m_fileName", &TerminalTheme::m_fileName)
            .member("m_gradients", &TerminalTheme::m_gradients)
            .member("m_animationReferences", &TerminalTheme::m_animationReferences)
            .member("m_textureInfo", &TerminalTheme::m_textureInfo)
            .member("m_isOldFormat", &TerminalTheme::m_isOldFormat)
            .member("m_mainStyles", &TerminalTheme::m_mainStyles)
            .member("m_subStyles", &TerminalTheme::m_subStyles)
            .member("m_customStyles", &TerminalTheme::m_customStyles)
            .member("m_importedStyles", &TerminalTheme::m_importedStyles)
            .member("m_widgetCustomStyles", &TerminalTheme::m_widgetCustomStyles)
            .member("m_stylePartClipboard", &TerminalTheme::m_stylePartClipboard)
            .member("m_hasStylePartClipboard", &TerminalTheme::m_hasStylePartClipboard)
            .member("m_errorString", &TerminalTheme::m_errorString)
            .text(),
    };
}

PELMARK_END_NAMESPACE
