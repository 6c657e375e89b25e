// The application object: start-up (single instance, the interface choice, the main
// window) and the typed profile helpers that store booleans as integers and decimal
// numbers as texts with a chosen number of decimals.
#pragma once
#include "platform/single_instance.h"
#include "platform/ui/app.h"
#include "shell/help/help_commands.h"

#include <string_view>

class CInspectionApp : public CWinApp {
public:
    /// Start-up: one instance per user (a second ends silently), the interface question
    /// while none is chosen, the main window, then command 1004 posted. False ends the
    /// program.
    BOOL InitInstance() override;
    /// Frees the main frame once its window is gone.
    int ExitInstance() override;

    /// Writes 1 for true, 0 for false.
    void WriteProfileBool(std::string_view section, std::string_view entry, bool value);
    /// Writes 1 for any non-zero value, else 0.
    void WriteProfileFlag(std::string_view section, std::string_view entry, int value);
    /// Writes the value as text with "%.*lf" and the given decimals, passed on unchecked
    /// (0 gives no decimal point).
    void WriteProfileDouble(std::string_view section, std::string_view entry, double value, int decimals);
    /// As WriteProfileDouble, the value widened to double first.
    void WriteProfileFloat(std::string_view section, std::string_view entry, float value, int decimals);

    /// The default when the entry is absent or holds -1; otherwise true for non-zero.
    [[nodiscard]] bool GetProfileBool(std::string_view section, std::string_view entry, bool defaultValue);
    /// The default (any value) when the entry is absent or holds -1; otherwise 1 or 0.
    [[nodiscard]] int GetProfileFlag(std::string_view section, std::string_view entry, int defaultValue);
    /// The default when the entry is absent or empty; otherwise the leading number of the
    /// text as strtod reads it, 0.0 when the text starts with no number.
    [[nodiscard]] double GetProfileDouble(std::string_view section, std::string_view entry, double defaultValue);
    /// As GetProfileDouble, narrowed to float.
    [[nodiscard]] float GetProfileFloat(std::string_view section, std::string_view entry, float defaultValue);

    /// The Help menu's commands go to the help object, the rest as the base routes them.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    [[nodiscard]] CHelpCommands& Help() { return m_help; }

private:
    CHelpCommands m_help;
    CSingleInstanceLock m_instanceLock; ///< held for the life of the process
};

/// The name of the single-instance lock.
inline constexpr const char* kInstanceLockName = "Pordan101Instance";

/// The one application object.
extern CInspectionApp theApp;
