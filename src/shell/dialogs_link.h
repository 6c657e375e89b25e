// The shell's small command areas (ASCII import, comments and prompts, restart options,
// tool-bar set-up ...) under one registration: the frame adds this one area, which asks
// each of its own in turn.
#pragma once
#include "platform/ui/command_area.h"
#include "shell/ascii_import_link.h"
#include "shell/comment_link.h"
#include "shell/tool_bar_config_link.h"

#include <vector>

class CMainFrame;

class CDialogsLink : public ICommandArea {
public:
    /// `controllerStrip` is the frame's "Display Strip" flag, which the tool-bar set-up switches.
    CDialogsLink(CMainFrame& frame, bool& controllerStrip);
    CDialogsLink(const CDialogsLink&) = delete;
    CDialogsLink& operator=(const CDialogsLink&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    CAsciiImportLink asciiImport; ///< File > Import > Ascii
    CProgramTextLink programText; ///< Measure > Text, User Prompt and the active comment
    CToolBarConfigLink toolBars;  ///< System > Tool Bar Status

private:
    std::vector<ICommandArea*> m_areas;
};
