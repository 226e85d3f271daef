// Second process of the single-instance test.
//   singleapp_holder check <id>  prints "running=0" or "running=1" and ends;
//   singleapp_holder hold <id>   the same, then, when it got the lock, keeps it until
//                                its standard input ends.
#include "qtsingleapplication.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const bool hold = std::strcmp(argv[1], "hold") == 0;
    const QString id = QString::fromUtf8(argv[2]);
    int appArgc = 1;
    QtSingleApplication app(id, appArgc, argv);
    const bool running = app.isRunning();
    std::printf("running=%d\n", running ? 1 : 0);
    std::fflush(stdout);
    if (hold && !running) {
        char line[256];
        while (std::fgets(line, sizeof line, stdin) != nullptr) {
        }
    }
    return 0;
}
