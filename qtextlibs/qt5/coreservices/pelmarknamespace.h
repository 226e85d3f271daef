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
// class names in the widget keys of a skin) must not carry the namespace: strip
// PELMARK_NAMESPACE_PREFIX from meta-object class names before storing them.
//
// This is the one switch on the build's definition (TERMINAL_PLUGIN_BUILD) in the shared
// headers, beside the one record whose layout differs between the builds (SessionManager);
// every other difference lies in files that only one build lists.

#ifdef TERMINAL_PLUGIN_BUILD
#define PELMARK_NAMESPACE PelmarkPlugin
#define PELMARK_NAMESPACE_PREFIX "PelmarkPlugin::"
#define PELMARK_BEGIN_NAMESPACE namespace PelmarkPlugin {
#define PELMARK_END_NAMESPACE }
#define PELMARK_USE_NAMESPACE using namespace ::PelmarkPlugin;
#define PELMARK_PREPEND_NAMESPACE(name) PelmarkPlugin::name
#else
#define PELMARK_NAMESPACE
#define PELMARK_NAMESPACE_PREFIX ""
#define PELMARK_BEGIN_NAMESPACE
#define PELMARK_END_NAMESPACE
#define PELMARK_USE_NAMESPACE
#define PELMARK_PREPEND_NAMESPACE(name) name
#endif
