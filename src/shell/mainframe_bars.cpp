// The main frame's tool bars: the six bars and the alternative images of the feature and
// construction bars, each with its picture strip, a PNG file compiled in.
#include "shell/mainframe_bars.h"

#include "platform/ui/bitmap_resource.h"
#include "platform/ui/tool_bar.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The picture strips, one 16 x 15 picture per button (resources/toolbars), with external
// linkage as the embedding defines them.
#define KX_TOOLBAR_PICTURE(bar)                                                                                        \
    extern const unsigned char kToolBarPicture##bar[];                                                                 \
    extern const std::size_t kToolBarPicture##bar##Size;
// Builds one table that ties each tool-bar id to its button commands and its embedded picture
// strip, and serves it in two ways. Registration walks the table once, handing every strip to the
// bitmap resources and every button list to the tool-bar registry. The lookup walks the same table
// to return a bar's buttons, so both give the same ids. The table is a function-local static,
// built at its first use by either caller.
KX_TOOLBAR_PICTURE(308)
KX_TOOLBAR_PICTURE(310)
KX_TOOLBAR_PICTURE(312)
KX_TOOLBAR_PICTURE(314)
KX_TOOLBAR_PICTURE(316)
KX_TOOLBAR_PICTURE(341)
KX_TOOLBAR_PICTURE(879)
KX_TOOLBAR_PICTURE(880)
KX_TOOLBAR_PICTURE(881)
#undef KX_TOOLBAR_PICTURE

namespace {

struct BarResource {
    UINT id;
    std::vector<UINT> buttons;
    const unsigned char* picture;
    // A reference, since the size is defined with the picture data elsewhere; it is read only when
    // the strip is registered.
    const std::size_t& pictureSize;
};

const std::vector<BarResource>& BarResources()
{
    // Shared by bars 310 and 341, so a button keeps its command at the same position whichever
    // picture strip is shown.
    static const std::vector<UINT> features = {10050, 10052, 10056, 10054, 10058, 10060, 10062, 149, 10121, 40230};
    static const std::vector<UINT> constructions = {10073, 10074, 10075, 380, 379, 378, ID_SEPARATOR,
                                                    10067, 10068, 10070, 10071};
    static const std::vector<BarResource> bars = {
        {879, {10125, 10126, 10127, 10128, 10130, ID_SEPARATOR, 10136, 10137, 10138, 10139}, kToolBarPicture879, kToolBarPicture879Size},
        {308, {505, ID_SEPARATOR, 10041, 10042, 10043, 10047}, kToolBarPicture308, kToolBarPicture308Size},
        {310, features, kToolBarPicture310, kToolBarPicture310Size},
        {341, features, kToolBarPicture341, kToolBarPicture341Size},
        {881, {953, 915, 954, 918, 916, 917, 10121, 57345, 57345, 57345}, kToolBarPicture881, kToolBarPicture881Size},
        {312, constructions, kToolBarPicture312, kToolBarPicture312Size},
        {880, constructions, kToolBarPicture880, kToolBarPicture880Size},
        {314, {10013, 10188, 798, 903}, kToolBarPicture314, kToolBarPicture314Size},
        {316, {10080, 10119, 10207, 10121}, kToolBarPicture316, kToolBarPicture316Size},
    };
    return bars;
}

} // namespace

void RegisterMainFrameBars()
{
    static bool done = false;
    if (done)
        return;
    // Set before the loop, so a repeated call returns at once and registers no bar twice.
    done = true;
    for (const BarResource& bar : BarResources()) {
        RegisterBitmapResource(bar.id, std::span<const std::uint8_t>(bar.picture, bar.pictureSize));
        // Though declared inside the loop, this vector is created once and keeps the registrations
        // beyond the call.
        static std::vector<CToolBarRegistration> registrations;
        registrations.emplace_back(bar.id, bar.buttons, bar.id);
    }
}

const std::vector<UINT>& ToolBarButtons(UINT barId)
{
    // A static empty list gives unknown ids something to refer to after the return; callers may
    // keep the reference.
    static const std::vector<UINT> none;
    for (const BarResource& bar : BarResources())
        if (bar.id == barId)
            return bar.buttons;
    return none;
}
