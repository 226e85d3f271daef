/*
 * Takes the plug-in build's prefix off class names and translates under what is left, so that both
 * builds find the same texts.
 */
#include "pelmarknamespace.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstddef>
#include <cstring>

namespace PluginNamespace {

const char* plainClassName(const char* className)
{
    // The designer build's names never carry the prefix and pass unchanged.
    constexpr std::size_t length = sizeof PELMARK_PLUGIN_NAMESPACE_PREFIX - 1;
    // A match moves the pointer past the prefix, so the result lives only as long as the given
    // text.
    if (className && std::strncmp(className, PELMARK_PLUGIN_NAMESPACE_PREFIX, length) == 0)
        return className + length;
    return className;
}

QString translate(const QMetaObject& metaObject, const char* source, const char* disambiguation, int n)
{
    return QCoreApplication::translate(plainClassName(metaObject.className()), source, disambiguation, n);
}

}  // namespace PluginNamespace
