// The screen editor in one test program: the editor and its scene, the components tree and
// the default screens, each group its own Qt Test class.

#include <QApplication>

int runWidgetEditorTests(int argc, char** argv);
int runComponentsTests(int argc, char** argv);
int runDefaultScreensTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (auto run : {runWidgetEditorTests, runComponentsTests, runDefaultScreensTests})
        failed += run(argc, argv);
    return failed;
}
