// Varnoq's application object: its own profile and message caption, the main window,
// and the database path of the command line opened once the window stands.
#pragma once
#include "platform/ui/app.h"

#include <string>

class CVarnoqApp : public CWinApp {
public:
    /// Varnoq's profile, the main window shown, the command line's database opened.
    BOOL InitInstance() override;
    /// Frees the main window.
    int ExitInstance() override;

    /// The database path given on the command line; empty when none.
    std::string m_commandLinePath;
};
