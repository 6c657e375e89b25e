// What the fast-start launcher needs of the rest of the program: the machine's state, the
// file and password dialogs the shell owns, and loading and running a program.
#pragma once
#include <string>

class IFastStartHost {
public:
    virtual ~IFastStartHost() = default;

    /// The controller still runs program (DCC) motion: DCC mode on and the controller in
    /// its program mode.
    [[nodiscard]] virtual bool IsRunningDcc() = 0;
    /// The common open dialog for inspection files; true with the chosen path.
    virtual bool PromptProgramFile(std::string& path) = 0;
    /// The tools password ("Password Validation") against the stored lock. On first use
    /// the typed text becomes the lock, stored only when storeLock is set. True when the
    /// operator gave the password.
    virtual bool CheckToolsPassword(bool storeLock) = 0;
    virtual void ShowMainWindow() = 0;
    /// System administration locked the program-editing tools.
    [[nodiscard]] virtual bool AreEditToolsLocked() = 0;

    enum class Load { kLoaded, kUnreadable, kNoFeatures };
    /// Reads the file into a program of its own and makes it the current program only when
    /// it reads and holds more than one record (minRecords); otherwise the current program
    /// stays. An unreadable file is reported by the load.
    virtual Load LoadProgram(const std::string& path, bool scanSteps, int minRecords) = 0;
    /// After a load for editing: the file becomes the program path and the results list
    /// shows the program.
    virtual void ShowLoadedProgram(const std::string& path) = 0;
    /// After a load for statistics: the file becomes the displayed program path, the
    /// results list shows it and the statistics program starts on its database.
    virtual void ShowStatistics(const std::string& path) = 0;
    /// After a load for a run: header texts from the program (the report header's serial
    /// number is kept), written back into it, the file as the program path, the title,
    /// then the run starts.
    virtual void StartRun(const std::string& path) = 0;
};
