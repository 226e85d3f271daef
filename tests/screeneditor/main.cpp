// The screen editor in one test program: the editor and its scene, the components tree and
// the default screens, each group its own Qt Test class.

#include "abstractsettingsclass.h"

#include <QApplication>

int runWidgetEditorTests(int argc, char** argv);
int runComponentsTests(int argc, char** argv);
int runDefaultScreensTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The editors' settings go to this program's own store in the test's home.
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkScreenEditorTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    int failed = 0;
    for (auto run : {runWidgetEditorTests, runComponentsTests, runDefaultScreensTests})
        failed += run(argc, argv);
    return failed;
}
