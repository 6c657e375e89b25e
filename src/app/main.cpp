// Kalvex: the application object starts the main window and runs the event loop.
#include "shell/kalvex_app.h"

#include <csignal>

int main()
{
    // Past a file-size limit a write fails with EFBIG, which the savers report; the
    // default action of the signal would end the program and lose the inspection.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 0;
    }
    return theApp.Run();
}
