// The commands that start the programs beside this one (the statistics program, the Gage
// R&R program, the calculator) and load the settings library. They need only the open
// program's path, which the host gives.
#pragma once
#include "platform/ui/command_area.h"

#include <functional>
#include <string>

class ExternalProgramCommands : public ICommandArea {
public:
    /// programPath gives the open program's file path (empty while untitled).
    explicit ExternalProgramCommands(std::function<std::string()> programPath);

    /// 1186, 841, 842 and 812; always enabled here (the frame's map holds the DCC rule of 812).
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Commands 1186 (statistics program), 841 (Gage R&R program) and 842 (calculator):
    /// starts the program (external_programs.h); a failed start is reported. True; false
    /// for another id.
    bool OnRunExternalProgram(unsigned commandId);
    /// Command 812: the settings library's dialog.
    void OnAutoQualificationSetup();
    /// Loads the library by absolute path from the installation's library folder and calls
    /// its versioned entry (setup_library_entry.h); a library of the older kind, whose load
    /// runs its dialog, has "DLLFunc1" (called with 0, 0). A library whose entry was called
    /// stays loaded; one with neither entry is unloaded and refused with a message naming it.
    /// A failed load is reported.
    void RunSetupLibrary(const std::string& fileName);

private:
    std::function<std::string()> m_programPath;
};
