#pragma once

// The payment plug-in carries its own build of the common widget library and of the box
// data types, and it is loaded into the designer's process (and into the kiosk program).
// Qt keeps one meta-type per name per process, so the plug-in build's classes live in a
// namespace of their own; the designer's build keeps the global namespace. Headers of
// those libraries open and close the namespace with these macros, the way Qt's own
// headers use QT_BEGIN_NAMESPACE.
//
// The core services (money numbers with the meta-type "FixNumber", the login session,
// settings, workers, file safety) are one library that both builds link unchanged: the
// same classes with the same layouts, outside this namespace.
//
// PELMARK_PREPEND_NAMESPACE(Type) names a type of those libraries from outside the
// namespace, for example in Q_DECLARE_METATYPE: the designer's build registers "Provider",
// the plug-in's build "PelmarkPlugin::Provider". Text that is stored in files (such as the
// class names in the widget keys of a skin) must not carry the namespace: store the
// PluginNamespace::plainClassName of meta-object class names.
//
// The namespace changes no text that a peer reads: tr() of every class with Q_OBJECT
// translates in the plain class name, the context of the kiosk program's translations, in
// both builds. In the plug-in build this header redefines QT_TR_FUNCTIONS, which Q_OBJECT
// expands where it stands, so that tr() asks PluginNamespace::translate; every class of the
// namespace sees the redefinition, since its header opens the namespace with the macros
// below. Qt's own classes whose headers come later get the same tr(), which translates as
// Qt's does: their names carry no prefix.
//
// This is the one switch on the build's definition (TERMINAL_PLUGIN_BUILD) in the shared
// headers, beside the one record whose layout differs between the builds (SessionManager);
// every other difference lies in files that only one build lists.

#include <QtCore/qobjectdefs.h>
#include <QtCore/qstring.h>

namespace PluginNamespace {

// The class name of a meta-object without the plug-in build's namespace, in place: the
// name that translation contexts and stored texts use in both builds.
const char* plainClassName(const char* className);

// QMetaObject::tr in the class's plain name.
QString translate(const QMetaObject& metaObject, const char* source, const char* disambiguation, int n);

}  // namespace PluginNamespace

// The plug-in build's namespace as it leads the class names of its meta-objects.
#define PELMARK_PLUGIN_NAMESPACE_PREFIX "PelmarkPlugin::"

#ifdef TERMINAL_PLUGIN_BUILD
#define PELMARK_NAMESPACE PelmarkPlugin
#define PELMARK_NAMESPACE_PREFIX PELMARK_PLUGIN_NAMESPACE_PREFIX
#define PELMARK_BEGIN_NAMESPACE namespace PelmarkPlugin {
#define PELMARK_END_NAMESPACE }
#define PELMARK_USE_NAMESPACE using namespace ::PelmarkPlugin;
#define PELMARK_PREPEND_NAMESPACE(name) PelmarkPlugin::name
#ifndef QT_NO_TRANSLATION
#undef QT_TR_FUNCTIONS
#define QT_TR_FUNCTIONS                                                                                      \
    static inline QString tr(const char* s, const char* c = nullptr, int n = -1)                             \
    {                                                                                                        \
        return ::PluginNamespace::translate(staticMetaObject, s, c, n);                                      \
    }                                                                                                        \
    QT_DEPRECATED static inline QString trUtf8(const char* s, const char* c = nullptr, int n = -1)           \
    {                                                                                                        \
        return ::PluginNamespace::translate(staticMetaObject, s, c, n);                                      \
    }
#endif
#else
#define PELMARK_NAMESPACE
#define PELMARK_NAMESPACE_PREFIX ""
#define PELMARK_BEGIN_NAMESPACE
#define PELMARK_END_NAMESPACE
#define PELMARK_USE_NAMESPACE
#define PELMARK_PREPEND_NAMESPACE(name) name
#endif
