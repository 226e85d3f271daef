#pragma once

// Where the plug-in's screens come from: the four forms built into the plug-in and the
// edited copies that the designer writes into a form project ("providerPluginForms/1").
// A project copy wins over the built-in form; without a project (an empty project folder)
// every form comes from the resources and there is no forms folder.

#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

class ZelmiraForms
{
public:
    // Registers the plug-in's resources once; a static library's resources are only
    // there after this call.
    static void initResources();

    // The project's folder of the plug-in's forms, ending with "/" ("/" separators); empty
    // for an empty project folder.
    static QString formsFolder(const QString& projectDir);
    // The form file to show: the project's copy when it exists, else the built-in form.
    static QString formPath(const QString& projectDir, const QString& fileName);
    // The form file to show from a forms folder (as formsFolder() gives it): its copy when
    // it exists, else the built-in form. An empty folder holds no copies.
    static QString formInFolder(const QString& formsFolder, const QString& fileName);
    // The path of the built-in form in the resources.
    static QString resourcePath(const QString& fileName);
    // The built-in form's text (UTF-8); empty when the resource is missing or unreadable.
    static QString resourceText(const QString& fileName);
};

PELMARK_END_NAMESPACE
