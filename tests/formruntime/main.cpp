// The form holders and the form files, in one test program: each group runs as its own
// Qt Test class.

#include <QApplication>

int runFormRuntimeTests(int argc, char** argv);
int runFormFileTests(int argc, char** argv);
int runShowAnimationTests(int argc, char** argv);
int runHostileFormTests(int argc, char** argv);
int runSampleDataTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (auto run : {runFormRuntimeTests, runFormFileTests, runShowAnimationTests, runHostileFormTests,
                     runSampleDataTests})
        failed += run(argc, argv);
    return failed;
}
