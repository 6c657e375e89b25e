/*
 * Fills in all six bays of the rack from one preset position and three axis flips. A preset button
 * hands its id to ApplyPreset; a flip box is stored first and then applies the last preset again,
 * so the bay points follow both choices. The preset and the flips are kept in the profile, from
 * which OnSetActive restores them.
 */
#include "probes/scr200_def_geo.h"

#include "machine/rack/rack_settings.h"
#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"

namespace {

constexpr UINT kMotionPathPage = 262;
constexpr char kGuidance[] = "Choose the SCR200 location in the desired base plane. This will establish a new set of "
                             "motion data points for loading and unloading the tips.";

// Within a plane the ids run clockwise from above: for XY, 5641 above, 5642 right, 5643 below and
// 5644 left. The three planes follow on without a gap up to 5652, which lets one message range
// serve them.
const CDialogTemplateRegistration kDefGeoTemplate(SCR200DefGeo::IDD, [] {
    using namespace dlg;
    // Around each base plane's axes: the rack lying above, right of, below and left of them.
    const auto plane = [](const char* axes, UINT first) {
        return Group(axes, Grid(3, {Space(0), Push(first, "Above"), Space(0), Push(first + 3, "Left"),
                                    Static(0, axes), Push(first + 1, "Right"), Space(0), Push(first + 2, "Below"),
                                    Space(0)}));
    };
    return CDialogTemplate(SCR200DefGeo::IDD, "Default Values for the SCR200 Motion Paths",
                           Column{Static(SCR200DefGeo::kPrompt).Size(460, 36),
                                  Row{plane("XY", 5641), plane("XZ", 5645), plane("YZ", 5649)},
                                  Row{Check(SCR200DefGeo::kFlipX, "Flip X Axis Directions"),
                                      Check(SCR200DefGeo::kFlipY, "Flip Y Axis Directions"),
                                      Check(SCR200DefGeo::kFlipZ, "Flip Z Axis Directions"), Stretch()}},
                           WS_CHILD);
});

// Indexed by axis, in the same order as the flip boxes' ids.
const char* const kFlipKeys[3] = {"SCR200 Flip X", "SCR200 Flip Y", "SCR200 Flip Z"};

} // namespace

BEGIN_MESSAGE_MAP(SCR200DefGeo, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstRackPreset, kLastRackPreset, OnPreset)
    ON_CONTROL_RANGE(BN_CLICKED, SCR200DefGeo::kFlipX, SCR200DefGeo::kFlipZ, OnFlip)
END_MESSAGE_MAP()

void SCR200DefGeo::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_prompt);
    for (int i = 0; i < 3; ++i)
        DDX_Check(pDX, static_cast<int>(kFlipX) + i, m_flip[i]);
}

BOOL SCR200DefGeo::OnSetActive()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    m_prompt = kGuidance;
    for (int i = 0; i < 3; ++i)
        m_flip[i] = GetProfileInt("SCR200", kFlipKeys[i], 0) == 1 ? 1 : 0;
    m_preset = GetProfileInt("SCR200", "SCR200 Orient", kFirstRackPreset);
    if (GetSafeHwnd())
        UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void SCR200DefGeo::OnFlip(UINT id)
{
    // Brings the clicked box's state into m_flip before it is stored; without a window the members
    // are used as they stand.
    if (GetSafeHwnd())
        UpdateData(TRUE);
    // 5049 gives axis 1. An id below kFlipX wraps round in the unsigned subtraction and comes out
    // negative, so the check below catches both ends.
    const int axis = static_cast<int>(id - kFlipX);
    if (axis < 0 || axis > 2)
        return;
    (void)WriteProfileInt("SCR200", kFlipKeys[axis], m_flip[axis] ? 1 : 0);
    ApplyPreset(m_preset);
}

void SCR200DefGeo::ApplyPreset(int id)
{
    // Also covers m_preset as read from the profile: a stored value outside the range writes no
    // bay points.
    if (id < kFirstRackPreset || id > kLastRackPreset)
        return;
    const bool flip[3] = {m_flip[0] != 0, m_flip[1] != 0, m_flip[2] != 0};
    const RackType type = ConfiguredRackType();
    const std::array<BayPoints, 6> bays = PresetBayPoints(type, id, flip);
    for (int bay = 1; bay <= 6; ++bay)
        (void)WriteBayPoints(type, bay, bays[bay - 1], 1.0);
    (void)WriteProfileInt("SCR200", "SCR200 Orient", id);
    m_preset = id;
}

LRESULT SCR200DefGeo::OnWizardNext()
{
    return GoTo(kMotionPathPage, m_prompt);
}
