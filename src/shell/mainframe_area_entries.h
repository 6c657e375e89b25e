// Message-map entries of the main frame that hand a command or an update rule to one of
// its area objects, so that the map routes to an area without a method on the frame.
// Shell-internal.
#pragma once
#include "platform/ui/message_map.h"
#include "shell/mainframe.h"

#include <functional>
#include <type_traits>

namespace areaentry {

/// Runs the area's handler: one taking the id or none; a handler that returns a value
/// says, as ON_COMMAND_EX does, whether the command was handled.
template <auto Handler, class Area>
bool Call(Area& area, UINT id)
{
    if constexpr (std::is_invocable_v<decltype(Handler), Area&, UINT>) {
        if constexpr (std::is_void_v<std::invoke_result_t<decltype(Handler), Area&, UINT>>) {
            std::invoke(Handler, area, id);
            return true;
        } else {
            return std::invoke(Handler, area, id) != 0;
        }
    } else {
        std::invoke(Handler, area);
        return true;
    }
}

} // namespace areaentry

/// The commands first to last go to Handler of the frame's area object Area (a member
/// holding it by pointer).
template <auto Area, auto Handler>
constexpr AFX_MSGMAP_ENTRY AreaCommand(UINT first, UINT last)
{
    return ::afxmap::Entry(WM_COMMAND, CN_COMMAND, first, last, [](CCmdTarget* t, CMsgCall& c) {
        return areaentry::Call<Handler>(*(static_cast<CMainFrame*>(t)->*Area), c.id);
    });
}

/// The update rule of the commands first to last is Handler of the area object Area.
template <auto Area, auto Handler>
constexpr AFX_MSGMAP_ENTRY AreaUpdate(UINT first, UINT last)
{
    return ::afxmap::Entry(WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last, [](CCmdTarget* t, CMsgCall& c) {
        std::invoke(Handler, *(static_cast<CMainFrame*>(t)->*Area), static_cast<CCmdUI*>(c.extra));
        return true;
    });
}
