/*
 * Keeps the records in one function-local static list, created on first use, which load() and
 * setGroups() replace and groups() and groupById() read.
 */
#include "systemprovidergroups.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QVariantList& sharedList()
{
    static QVariantList list;
    return list;
}

}  // namespace

bool SystemProviderGroups::load(const QString& path)
{
    if (!QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError)
        return false;
    sharedList() = document.toVariant().toList();
    return true;
}

QVariantList SystemProviderGroups::groups()
{
    return sharedList();
}

void SystemProviderGroups::setGroups(const QVariantList& groups)
{
    QVariantList& list = sharedList();
    if (!list.isSharedWith(groups))
        list = groups;
}

QVariantMap SystemProviderGroups::groupById(qint64 id) const
{
    const QVariantList list = sharedList();
    for (const QVariant& element : list) {
        const QVariantMap map = element.toMap();
        // A record without an "id" is skipped before the comparison, because its missing value
        // converts to 0 and would match a look-up of id 0. An element that is not an object gives
        // an empty map and is skipped the same way.
        if (map.contains(QStringLiteral("id")) && map.value(QStringLiteral("id")).toLongLong() == id)
            return map;
    }
    return QVariantMap();
}
