// The external programs and the settings library, started from the main window.
#include "shell/external_program_commands.h"

#include "model/command_ids.h"
#include "platform/process.h"
#include "platform/setup_library_entry.h"
#include "platform/shared_library.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "shell/external_programs.h"

#include <memory>
#include <vector>

namespace {

// Libraries whose entry was called stay loaded for the rest of the program's life.
std::vector<std::unique_ptr<CSharedLibrary>>& KeptLibraries()
{
    static std::vector<std::unique_ptr<CSharedLibrary>> libraries;
    return libraries;
}

} // namespace

ExternalProgramCommands::ExternalProgramCommands(std::function<std::string()> programPath)
    : m_programPath(std::move(programPath))
{
}

bool ExternalProgramCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kRunVarnoq: case cmd::kViewGageRr: case cmd::kCalculator: case cmd::kAutoQualificationSetup:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool ExternalProgramCommands::OnCommand(unsigned id)
{
    if (id == cmd::kAutoQualificationSetup) {
        OnAutoQualificationSetup();
        return true;
    }
    return OnRunExternalProgram(id);
}

bool ExternalProgramCommands::OnRunExternalProgram(unsigned commandId)
{
    const SExternalProgram program = ExternalProgramFor(commandId, m_programPath ? m_programPath() : std::string());
    if (program.executable.empty())
        return false;
    std::string error;
    if (!StartDetachedProcess(program.executable, program.arguments, error)) {
        std::string text = Format("The program %s could not be started:\n%s", program.executable.c_str(), error.c_str());
        if (const std::string advice = StartFailureAdvice(commandId); !advice.empty())
            text += "\n\n" + advice;
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    return true;
}

void ExternalProgramCommands::OnAutoQualificationSetup()
{
    RunSetupLibrary(kSetupLibraryFile);
}

void ExternalProgramCommands::RunSetupLibrary(const std::string& fileName)
{
    auto library = std::make_unique<CSharedLibrary>();
    std::string error;
    // Loading runs nothing of the library; its entry shows the dialog.
    if (!library->Load(GetLibraryFolder(), fileName, error)) {
        AfxMessageBox(Format("The settings library %s could not be loaded:\n%s", fileName.c_str(), error.c_str()),
                      MB_ICONEXCLAMATION);
        return;
    }
    if (auto* entry = reinterpret_cast<SetupLibraryEntryV1>(library->Resolve(kSetupLibraryEntryV1))) {
        // Its templates and code are in use by the dialog it registered: it stays loaded.
        entry();
        KeptLibraries().push_back(std::move(library));
        return;
    }
    using Entry = int (*)(int, int);
    if (auto* entry = reinterpret_cast<Entry>(library->Resolve("DLLFunc1"))) {
        entry(0, 0);
        KeptLibraries().push_back(std::move(library));
        return;
    }
    // Without an entry the command would end with nothing shown: say which file it was.
    library->Unload();
    const std::string folder = GetLibraryFolder();
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + fileName;
    AfxMessageBox(Format("The settings library %s was refused: it exports neither %s nor DLLFunc1, so it is not "
                         "a settings library of this Kalvex. It was unloaded again and nothing was changed.",
                         path.c_str(), kSetupLibraryEntryV1),
                  MB_ICONEXCLAMATION);
}
