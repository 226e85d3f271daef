// The widgets that load forms of their own, in one test program: each group runs as its
// own Qt Test class.

#include <QApplication>

int runMessageBoxTests(int argc, char** argv);
int runKeyboardTests(int argc, char** argv);
int runPopupTests(int argc, char** argv);
int runPayPackTests(int argc, char** argv);
int runQuickSearchTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (auto run :
         {runMessageBoxTests, runKeyboardTests, runPopupTests, runPayPackTests, runQuickSearchTests})
        failed += run(argc, argv);
    return failed;
}
