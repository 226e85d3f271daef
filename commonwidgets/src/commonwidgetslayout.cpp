// The layouts of the common library's types that cross the plug-in interface by pointer.

#include "buildlayout.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "terminaltheme.h"

PELMARK_BEGIN_NAMESPACE

QStringList BuildLayout::commonWidgets()
{
    // Each call constructs one sample object per described type and destroys them on return. The
    // returned list holds only text, so nothing in it refers to the samples. TerminalTheme and
    // SessionManager must stay constructible without arguments for this to compile.
    const TerminalTheme theme;
    const SessionManager session;
    // There is no session to hand over here, so the FormProject constructor has to accept a null
    // argument.
    const FormProject project(nullptr);
    // This line is a named object, unlike the other two, so that the member of the plug-in's build
    // can be added in a separate statement before text() is taken.
    auto sessionLine = Line<SessionManager>("SessionManager", session);
    // The result of the chain is discarded, so the lines rest on member() recording into
    // sessionLine itself. Each name is written twice, as a string and as a member pointer: the
    // compiler catches a stale pointer after a rename, but not a stale string. A member added to
    // the class does not appear here by itself and needs its own entry, at the place that matches
    // its declaration.
    sessionLine.member("m_currentTheme", &SessionManager::m_currentTheme)
        .member("m_currentProject", &SessionManager::m_currentProject)
        .member("m_swfController", &SessionManager::m_swfController)
        .member("m_formViewerRun", &SessionManager::m_formViewerRun)
        .member("m_designerMode", &SessionManager::m_designerMode)
        .member("m_macros", &SessionManager::m_macros)
        .member("m_currency", &SessionManager::m_currency)
        .member("m_currentInputSumm", &SessionManager::m_currentInputSumm)
        .member("m_currentOdd", &SessionManager::m_currentOdd)
        .member("m_soundController", &SessionManager::m_soundController)
        .member("m_animationEnabled", &SessionManager::m_animationEnabled)
        .member("m_auxiliaryText", &SessionManager::m_auxiliaryText)
        .member("m_viewId", &SessionManager::m_viewId)
        .member("m_servicePhones", &SessionManager::m_servicePhones)
        .member("m_extraMacroKeys", &SessionManager::m_extraMacroKeys);
#ifdef TERMINAL_PLUGIN_BUILD
    // Where the builds' layouts differ: the one member the plug-in's build adds, after all
    // of the designer's (sessionmanager.h).
    sessionLine.member("m_payPack", &SessionManager::m_payPack);
#endif
    // The result has three entries in a fixed order: TerminalTheme, SessionManager, FormProject.
    // The order is the same in both builds, and only the SessionManager entry is assembled under a
    // build condition. A further type that crosses the interface by pointer needs a sample object
    // above and an entry of its own here.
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
            .member("m_shownStyles", &TerminalTheme::m_shownStyles)
            .text(),
        sessionLine.text(),
        Line<FormProject>("FormProject", project)
            .member("m_session", &FormProject::m_session)
            .member("m_fileName", &FormProject::m_fileName)
            .member("m_projectDir", &FormProject::m_projectDir)
            .member("m_gifDir", &FormProject::m_gifDir)
            .member("m_swfDir", &FormProject::m_swfDir)
            .member("m_otherFilesDir", &FormProject::m_otherFilesDir)
            .member("m_currentLocale", &FormProject::m_currentLocale)
            .member("m_activeTranslationLocales", &FormProject::m_activeTranslationLocales)
            .member("m_bindedFormProfileId", &FormProject::m_bindedFormProfileId)
            .member("m_bindedFormProfileRealId", &FormProject::m_bindedFormProfileRealId)
            .member("m_hasCustomRootScreen", &FormProject::m_hasCustomRootScreen)
            .member("m_customDeadScreen", &FormProject::m_customDeadScreen)
            .member("m_customGroupScreens", &FormProject::m_customGroupScreens)
            .member("m_customSubprofileScreens", &FormProject::m_customSubprofileScreens)
            .member("m_serverFileReferences", &FormProject::m_serverFileReferences)
            .member("m_names", &FormProject::m_names)
            .member("m_errorString", &FormProject::m_errorString)
            .text(),
    };
}

PELMARK_END_NAMESPACE
