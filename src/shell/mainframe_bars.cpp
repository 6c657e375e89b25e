// The main frame's tool bars: the six bars and the alternative images of the feature and
// construction bars, each with a picture strip of short labels drawn on first use.
#include "shell/mainframe_bars.h"

#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/tool_bar.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The short label on each tool-bar picture.
const std::map<UINT, const char*>& ButtonLabels()
{
    static const std::map<UINT, const char*> labels = {
        {10050, "Pt"}, {10052, "Ln"}, {10054, "Ci"}, {10056, "Pl"}, {10058, "Sp"}, {10060, "Cy"}, {10062, "Co"},
        {149, "Dg"}, {10121, "Un"}, {40230, "AD"}, {953, "cL"}, {915, "cP"}, {954, "cC"}, {918, "cS"},
        {916, "cY"}, {917, "cO"}, {57345, ""}, {10125, "XY"}, {10126, "ZX"}, {10127, "YZ"}, {10128, "Is"},
        {10130, "M0"}, {10136, "Z+"}, {10137, "Z-"}, {10138, "Pn"}, {10139, "Ft"}, {505, "Q"}, {10041, "Or"},
        {10042, "Al"}, {10043, "Og"}, {10047, "PM"}, {10073, "Ln"}, {10074, "Ci"}, {10075, "Pl"}, {380, "Cy"},
        {379, "Co"}, {378, "Sp"}, {10067, "Bi"}, {10068, "Di"}, {10070, "In"}, {10071, "An"}, {10013, "Rn"},
        {10188, "St"}, {798, "Pa"}, {903, "1S"}, {10080, "Rc"}, {10119, "Is"}, {10207, "Mv"},
    };
    return labels;
}

struct BarResource {
    UINT id;
    std::vector<UINT> buttons;
    COLORREF ink;
};

const std::vector<BarResource>& BarResources()
{
    static const std::vector<UINT> features = {10050, 10052, 10056, 10054, 10058, 10060, 10062, 149, 10121, 40230};
    static const std::vector<UINT> constructions = {10073, 10074, 10075, 380, 379, 378, ID_SEPARATOR,
                                                    10067, 10068, 10070, 10071};
    static const std::vector<BarResource> bars = {
        {879, {10125, 10126, 10127, 10128, 10130, ID_SEPARATOR, 10136, 10137, 10138, 10139}, RGB(0, 0, 128)},
        {308, {505, ID_SEPARATOR, 10041, 10042, 10043, 10047}, RGB(128, 0, 0)},
        {310, features, RGB(0, 0, 0)},
        {341, features, RGB(0, 96, 0)},
        {881, {953, 915, 954, 918, 916, 917, 10121, 57345, 57345, 57345}, RGB(0, 96, 128)},
        {312, constructions, RGB(96, 0, 96)},
        {880, constructions, RGB(0, 96, 128)},
        {314, {10013, 10188, 798, 903}, RGB(0, 96, 0)},
        {316, {10080, 10119, 10207, 10121}, RGB(128, 64, 0)},
    };
    return bars;
}

// One 16 x 15 picture per button of the bar, its label drawn on a button face.
void RegisterStrip(const BarResource& bar)
{
    std::vector<std::string> labels;
    for (UINT id : bar.buttons) {
        if (id == ID_SEPARATOR)
            continue;
        const auto it = ButtonLabels().find(id);
        labels.emplace_back(it == ButtonLabels().end() ? "" : it->second);
    }
    const int width = 16 * static_cast<int>(labels.size());
    RegisterBitmapResource(bar.id, width, 15, [labels, ink = bar.ink](CDC& dc) {
        CFont font;
        font.CreateFont(10, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(ink);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            CRect cell(static_cast<int>(16 * i), 0, static_cast<int>(16 * i) + 16, 15);
            dc.DrawText(labels[i], &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc.SelectObject(old);
    });
}

} // namespace

void RegisterMainFrameBars()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const BarResource& bar : BarResources()) {
        RegisterStrip(bar);
        static std::vector<CToolBarRegistration> registrations;
        registrations.emplace_back(bar.id, bar.buttons, bar.id);
    }
}

const std::vector<UINT>& ToolBarButtons(UINT barId)
{
    static const std::vector<UINT> none;
    for (const BarResource& bar : BarResources())
        if (bar.id == barId)
            return bar.buttons;
    return none;
}
