// Kalvex: the application object starts the main window and runs the event loop.
#include "shell/kalvex_app.h"

int main()
{
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 0;
    }
    return theApp.Run();
}
