// The session's administration: the report header that names the part, its operator and
// its drawing (and opens each new program), and System Administration with its locks. An
// area object of the main window; it reaches the window through its host.
#pragma once

#include <memory>

class IMainWindowService;
class IProgramDocument;

class ISessionCommandsHost {
public:
    virtual ~ISessionCommandsHost() = default;
    /// The report header dialog over the current header texts; false when it ended with
    /// Cancel (or Escape).
    virtual bool RunReportHeaderDialog() = 0;
    /// The System Administration dialog with the locks as the profile holds them.
    virtual void RunSystemAdministrationDialog(bool editToolsLock, bool passwordLock) = 0;
};

class SessionCommands {
public:
    SessionCommands(std::unique_ptr<ISessionCommandsHost> host, IProgramDocument& document, IMainWindowService& window);
    ~SessionCommands();
    SessionCommands(const SessionCommands&) = delete;
    SessionCommands& operator=(const SessionCommands&) = delete;

    /// Command 10012, and a new program with 0: the report header dialog. False when it
    /// ended without Accept; otherwise the texts are stored in the program and the results
    /// list is rebuilt.
    bool OnReportHeader(unsigned commandId);
    /// Command 40039: the System Administration dialog.
    void OnSystemAdministration();

private:
    std::unique_ptr<ISessionCommandsHost> m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
};
