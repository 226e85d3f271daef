// Second process of the single-instance test.
//   singleapp_holder check <id>  prints "running=0" or "running=1" and ends;
//   singleapp_holder hold <id>   the same, then, when it got the lock, keeps it until
//                                its standard input ends;
//   singleapp_holder gated <id>  prints "ready" once its application object exists,
//                                waits for one line on its standard input, then checks
//                                like "check". The test prepares the lock file between
//                                the two, so a slow start of this process cannot change
//                                how old the file is when it is checked.
#include "qtsingleapplication.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const bool hold = std::strcmp(argv[1], "hold") == 0;
    const bool gated = std::strcmp(argv[1], "gated") == 0;
    const QString id = QString::fromUtf8(argv[2]);
    int appArgc = 1;
    QtSingleApplication app(id, appArgc, argv);
    char line[256];
    if (gated) {
        std::printf("ready\n");
        std::fflush(stdout);
        if (std::fgets(line, sizeof line, stdin) == nullptr)
            return 3;
    }
    const bool running = app.isRunning();
    std::printf("running=%d\n", running ? 1 : 0);
    std::fflush(stdout);
    if (hold && !running) {
        while (std::fgets(line, sizeof line, stdin) != nullptr) { }
    }
    return 0;
}
