// A program that uses a settings class as the designer does: it prints the application
// name and scope the settings start with, then what the argument says the start-up set
// ("nothing", "names": the designer's name and the user's scope, "system": the designer's
// name and the machine-wide scope), then the last dealer that the user cache gives, and
// stores a last login.

#include "abstractsettingsclass.h"
#include "usercachesettings.h"

#include <QSettings>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    std::printf("name=%s scope=%s\n", AbstractSettingsClass::applicationName().toUtf8().constData(),
                AbstractSettingsClass::scope() == QSettings::SystemScope ? "system" : "user");
    const char* mode = argc > 1 ? argv[1] : "nothing";
    if (std::strcmp(mode, "names") == 0 || std::strcmp(mode, "system") == 0) {
        AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
        AbstractSettingsClass::setScope(std::strcmp(mode, "names") == 0 ? QSettings::UserScope
                                                                        : QSettings::SystemScope);
    }
    {
        UserCacheSettings cache;
        std::printf("lastdealer=%s\n", cache.lastDealer().toUtf8().constData());
        cache.setLastUser(QStringLiteral("early"));
    }
    std::fflush(stdout);
    return 0;
}
