// An area object that owns some of the main window's command ids. The frame's router asks
// each registered area in turn, so a new area joins the menus with one registration and
// no new method on the frame.
#pragma once
#include <string>

class ICommandArea {
public:
    virtual ~ICommandArea() = default;
    /// True when the id is this area's; enabled says whether it can run now.
    [[nodiscard]] virtual bool OnUpdateCommand(unsigned id, bool& enabled) const = 0;
    /// Carries out the command; false when the id is not the area's.
    virtual bool OnCommand(unsigned id) = 0;
    /// True with the menu text an id of the area shows now, for a command whose caption
    /// follows a mode (as Take CMM Off-line and Re-Engage CMM do); false keeps the caption.
    [[nodiscard]] virtual bool GetCommandText(unsigned /*id*/, std::string& /*text*/) const { return false; }
};
