#include "widgetfactory.h"

#include "basewidgetscontroller.h"
#include "formfilekeys.h"
#include "formvalues.h"
#include "sessionmanager.h"

#include <QDebug>
#include <QHash>
#include <QWidget>

#include <functional>

PELMARK_BEGIN_NAMESPACE

namespace {

using Creator = std::function<QWidget*(SessionManager* session, const QString& name, const QVariantMap& wgt)>;
using Writer = std::function<void(const QWidget* widget, QVariantMap& wgt)>;

struct ClassEntry
{
    QString name;
    Creator create;
    Writer write;
};

QList<ClassEntry> buildTable()
{
    QList<ClassEntry> table;
    return table;
}

const QList<ClassEntry>& classTable()
{
    static const QList<ClassEntry> table = buildTable();
    return table;
}

const QHash<QString, int>& classIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> byName;
        const QList<ClassEntry>& table = classTable();
        for (int i = 0; i < table.size(); ++i)
            byName.insert(table.at(i).name, i);
        return byName;
    }();
    return index;
}

}  // namespace

QWidget* WidgetFactory::create(SessionManager* session, const QVariantMap& wgt)
{
    const QString className = FormValues::toString(wgt.value(FormFileKeys::kClassName));
    const auto found = classIndex().constFind(className);
    if (found == classIndex().constEnd())
        return nullptr;
    const QString name = FormValues::toString(wgt.value(FormFileKeys::kObjectName));
    QWidget* widget = classTable().at(found.value()).create(session, name, wgt);
    if (widget)
        widget->setObjectName(name);
    return widget;
}

void WidgetFactory::finish(SessionManager* session, QWidget* widget, const QVariantMap& wgt)
{
    Q_UNUSED(session)
    Q_UNUSED(widget)
    Q_UNUSED(wgt)
}

QVariantMap WidgetFactory::write(const QWidget* widget)
{
    QVariantMap wgt;
    if (!widget)
        return wgt;
    const QString className = BaseWidgetsController::formClassName(widget);
    wgt.insert(FormFileKeys::kClassName, className);
    wgt.insert(FormFileKeys::kObjectName, widget->objectName());
    const auto found = classIndex().constFind(className);
    if (found != classIndex().constEnd())
        classTable().at(found.value()).write(widget, wgt);
    return wgt;
}

void WidgetFactory::applyStyle(SessionManager* session, QWidget* widget)
{
    Q_UNUSED(session)
    Q_UNUSED(widget)
}

QStringList WidgetFactory::classNames()
{
    QStringList names;
    for (const ClassEntry& entry : classTable())
        names.append(entry.name);
    return names;
}

bool WidgetFactory::isFormClass(const QString& className)
{
    return classIndex().contains(className);
}

PELMARK_END_NAMESPACE
