// Varnoq, the statistics program: started alone or by Kalvex with the path of a
// statistics database as its one argument.
#include "varnoq/varnoq_app.h"

namespace {
CVarnoqApp theVarnoqApp;
}

int main(int argc, char** argv)
{
    if (argc > 1)
        theVarnoqApp.m_commandLinePath = argv[1];
    if (!theVarnoqApp.InitInstance()) {
        theVarnoqApp.ExitInstance();
        return 0;
    }
    return theVarnoqApp.Run();
}
