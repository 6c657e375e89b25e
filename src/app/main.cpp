// Kalvex: the application object starts the main window and runs the event loop.
#include "devices/simulated_machine_settings.h"
#include "shell/kalvex_app.h"

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    // "--time-scale N": the simulated machine runs N times as fast as a real one.
    std::string error;
    if (!ParseTimeScaleSwitch(argc, argv, error)) {
        std::fprintf(stderr, "kalvex: %s\n", error.c_str());
        return 2;
    }
    // Past a file-size limit a write fails with EFBIG, which the savers report; the
    // default action of the signal would end the program and lose the inspection.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 0;
    }
    return theApp.Run();
}
