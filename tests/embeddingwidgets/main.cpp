// The widgets that load forms of their own, in one test program: each group runs as its
// own Qt Test class.

#include <QApplication>

int runMessageBoxTests(int argc, char** argv);
int runKeyboardTests(int argc, char** argv);
int runPopupTests(int argc, char** argv);
int runPayPackTests(int argc, char** argv);
#ifndef TERMINAL_PLUGIN_BUILD
// The provider quick search is a widget of the designer's build only.
int runQuickSearchTests(int argc, char** argv);
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (auto run : {runMessageBoxTests, runKeyboardTests, runPopupTests, runPayPackTests})
        failed += run(argc, argv);
#ifndef TERMINAL_PLUGIN_BUILD
    failed += runQuickSearchTests(argc, argv);
#endif
    return failed;
}
