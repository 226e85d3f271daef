#pragma once

// The form classes of the widget factory's table that only one build has: the provider
// quick search and the plug-in view container exist in the designer's build only. The
// designer's build gives their functions (widgetfactory_designer.cpp); the plug-in's build
// gives empty ones (widgetfactory_plugin.cpp), and the table then leaves the class out, so
// that an entry of it gives no widget there, like an unknown class, and its keys
// ("widgetIndex", "providerId") are neither read nor written.

#include "pelmarknamespace.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

namespace WidgetFactoryBuild {

struct FormClass
{
    std::function<QWidget*(SessionManager* session, const QString& name, const QVariantMap& wgt)> create;
    std::function<void(const QWidget* widget, QVariantMap& wgt)> write;
};

FormClass providerQuickSearch();
FormClass pluginViewContainer();

}  // namespace WidgetFactoryBuild

PELMARK_END_NAMESPACE
