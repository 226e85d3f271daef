// A program that uses a settings class before anything of the designer's start-up has
// run, as code that runs early (or a test) does: it prints the last dealer that the user's
// cache gives and stores a last login. The argument says what the start-up set first:
// "nothing", "names" (the designer's names and the user's scope) or "system" (the
// machine-wide scope).

#include "abstractsettingsclass.h"
#include "usercachesettings.h"

#include <QSettings>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "nothing";
    if (std::strcmp(mode, "names") == 0) {
        AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
        AbstractSettingsClass::setScope(QSettings::UserScope);
    } else if (std::strcmp(mode, "system") == 0) {
        AbstractSettingsClass::setScope(QSettings::SystemScope);
    }
    {
        UserCacheSettings cache;
        std::printf("lastdealer=%s\n", cache.lastDealer().toUtf8().constData());
        cache.setLastUser(QStringLiteral("early"));
    }
    std::fflush(stdout);
    return 0;
}
