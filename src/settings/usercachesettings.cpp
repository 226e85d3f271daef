/*
 * Stores the operator's recent choices as keys of one settings group; plain texts go through the
 * text and setText helpers, while numbers, sizes and maps go to value and setValue directly.
 * Storing a last login or dealer also raises its count in a favourites map, from which users and
 * dealers build their lists. Preview resolutions work in a similar way: the last one has a key of
 * its own, and a second key gathers the different ones seen so far.
 */
#include "usercachesettings.h"

#include <QDebug>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("USERCACHE");

const char* favoritesKey(UserCacheSettings::EValueType type)
{
    // Part of the stored form: a changed key would leave the counts gathered so far unread. A kind
    // other than Users goes to "dealers".
    return type == UserCacheSettings::Users ? "users" : "dealers";
}

}  // namespace

UserCacheSettings::UserCacheSettings()
    : AbstractSettingsClass(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope())
{ }

UserCacheSettings::~UserCacheSettings() = default;

QString UserCacheSettings::text(const char* key) const
{
    return value(kGroup, QLatin1String(key), QString()).toString();
}

void UserCacheSettings::setText(const char* key, const QString& text)
{
    setValue(kGroup, QLatin1String(key), text);
}

QString UserCacheSettings::lastDealer() const
{
    return text("lastdealer");
}

void UserCacheSettings::setLastDealer(const QString& dealerId)
{
    // Each call counts one more use, also when the same id is set again.
    addToFavorites(dealerId, Dealers);
    setText("lastdealer", dealerId);
}

QString UserCacheSettings::lastUser() const
{
    return text("lastuser");
}

void UserCacheSettings::setLastUser(const QString& login)
{
    addToFavorites(login, Users);
    setText("lastuser", login);
}

QString UserCacheSettings::lastProject() const
{
    return text("lastproject");
}
void UserCacheSettings::setLastProject(const QString& path)
{
    setText("lastproject", path);
}

QString UserCacheSettings::lastTheme() const
{
    return text("lasttheme");
}
void UserCacheSettings::setLastTheme(const QString& path)
{
    setText("lasttheme", path);
}

QString UserCacheSettings::lastOpenDialogTheme() const
{
    return text("lastopendialogtheme");
}
void UserCacheSettings::setLastOpenDialogTheme(const QString& path)
{
    setText("lastopendialogtheme", path);
}

QString UserCacheSettings::lastUserSelectProjectDir() const
{
    return text("lastUserSelectProjectDir");
}
void UserCacheSettings::setLastUserSelectProjectDir(const QString& dir)
{
    setText("lastUserSelectProjectDir", dir);
}

QString UserCacheSettings::lastUserSelectBuildDir() const
{
    return text("lastUserSelectBuildDir");
}
void UserCacheSettings::setLastUserSelectBuildDir(const QString& dir)
{
    setText("lastUserSelectBuildDir", dir);
}

QString UserCacheSettings::lastUserSelectExportDir() const
{
    return text("lastUserSelectExportDir");
}
void UserCacheSettings::setLastUserSelectExportDir(const QString& dir)
{
    setText("lastUserSelectExportDir", dir);
}

QString UserCacheSettings::lastUserSelectCommonDir() const
{
    return text("lastUserSelectCommonDir");
}
void UserCacheSettings::setLastUserSelectCommonDir(const QString& dir)
{
    setText("lastUserSelectCommonDir", dir);
}

QString UserCacheSettings::lastUserSelectThemeImagesDialogDir() const
{
    return text("lastUserSelectThemeImagesDialogDir");
}
void UserCacheSettings::setLastUserSelectThemeImagesDialogDir(const QString& dir)
{
    setText("lastUserSelectThemeImagesDialogDir", dir);
}

QString UserCacheSettings::lastPreviewResolutions() const
{
    return text("lastPreviewResolutions");
}

QStringList UserCacheSettings::previewResolutions() const
{
    return text("previewResolutions").split(QLatin1Char('@'), Qt::SkipEmptyParts);
}

void UserCacheSettings::setLastPreviewResolutions(const QString& resolution)
{
    setText("lastPreviewResolutions", resolution);
    QStringList list = previewResolutions();
    // The list grows at its end and holds a resolution once: "800x600@1024x768" stays as it is for
    // 800x600 and becomes "800x600@1024x768@1280x720" for 1280x720. A text that holds '@' itself
    // would be read back as two entries.
    if (!list.contains(resolution, Qt::CaseSensitive)) {
        list.append(resolution);
        setText("previewResolutions", list.join(QLatin1Char('@')));
    }
}

bool UserCacheSettings::lastPreviewRotation() const
{
    return value(kGroup, QStringLiteral("lastPreviewRotation"), 0).toInt() == 1;
}

void UserCacheSettings::setLastPreviewRotation(bool rotated)
{
    setValue(kGroup, QStringLiteral("lastPreviewRotation"), rotated ? 1 : 0);
}

QSize UserCacheSettings::lastWidgetEditorSceneSize() const
{
    const QString stored
        = value(kGroup, QStringLiteral("lastWidgetEditorSceneSize"), QStringLiteral("1024x768")).toString();
    const QStringList parts = stored.split(QLatin1Char('x'), Qt::KeepEmptyParts);
    // Just the number of parts is checked: "1024" gives the default size, while a part that is no
    // number is read as 0.
    if (parts.size() != 2)
        return QSize(1024, 768);
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

void UserCacheSettings::setLastWidgetEditorSceneSize(int width, int height)
{
    setValue(kGroup, QStringLiteral("lastWidgetEditorSceneSize"),
             QStringLiteral("%1x%2").arg(width).arg(height));
}

QSize UserCacheSettings::extendedProfileEditorGridSize() const
{
    return value(kGroup, QStringLiteral("extendedProfileEditorGridSize"), QSize(5, 4)).toSize();
}

void UserCacheSettings::setExtendedProfileEditorGridSize(const QSize& size)
{
    setValue(kGroup, QStringLiteral("extendedProfileEditorGridSize"), size);
}

QStringList UserCacheSettings::users() const
{
    return getFavoritesValues(Users);
}
QStringList UserCacheSettings::dealers() const
{
    return getFavoritesValues(Dealers);
}

void UserCacheSettings::addToFavorites(const QString& name, EValueType type)
{
    const QString key = QLatin1String(favoritesKey(type));
    QVariantMap map = value(kGroup, key, QVariantMap()).toMap();
    // A new name starts at 1, a known one goes from 3 to 4, for instance; the whole map is then
    // written back.
    if (map.contains(name))
        map.insert(name, map.value(name).toInt() + 1);
    else
        map.insert(name, 1);
    setValue(kGroup, key, map);
}

QStringList UserCacheSettings::getFavoritesValues(EValueType type) const
{
    const QVariantMap map = value(kGroup, QLatin1String(favoritesKey(type)), QVariantMap()).toMap();
    qDebug() << map;

    QList<int> counts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int count = it.value().toInt();
        // A count of 0, which is also what a value that is no number gives, keeps the name out.
        if (count != 0)
            counts.append(count);
    }
    std::sort(counts.begin(), counts.end(), std::greater<int>());

    QStringList result;
    // At most five counts are walked, repeats included, so the limit is on counts and not on
    // names. With a=3, b=3, c=1 the counts are 3, 3, 1: the first 3 adds a and b, the second is
    // skipped, and 1 adds c. Seven names used twice each would all be listed.
    const int walked = qMin(5, counts.size());
    for (int i = 0; i < walked; ++i) {
        // Sorting has put equal counts side by side; without this skip their names would be added
        // once per repeat.
        if (i > 0 && counts.at(i) == counts.at(i - 1))
            continue;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value().toInt() == counts.at(i))
                result.append(it.key());
        }
    }
    return result;
}
