/*
 * Loads the feature defaults each time the page is shown and writes them back in one batch when it
 * is left. A table ties each minimum-hits control to its profile entry, limits and member, so
 * exchange, loading and storing loop over the same rows. The averaging fields take part only when
 * a DCC machine was present as the page was shown. The multipoint limit and its skip switch also
 * go to the program's live state.
 */
#include "shell/options/default_feature_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr UINT kMinHitsLine = 5365;
constexpr UINT kMinHitsCircle = 5366;
constexpr UINT kMinHitsPlane = 5367;
constexpr UINT kMinHitsSphere = 5368;
constexpr UINT kMinHitsCylinder = 5369;
constexpr UINT kMinHitsCone = 5370;
constexpr UINT kMultipoint = 5371;
constexpr UINT kSkip = 5372;
constexpr UINT kCycles = 5022;
constexpr UINT kEvalTol = 5023;

// One row per minimum-hits field. The default doubles as the lowest value accepted, and the member
// pointer lets a loop reach the right field of whichever page object it runs on.
struct MinHits {
    UINT id;
    const char* key;
    int defaultValue;
    int maximum;
    int DefaultFeaturePage::*member;
};
// The circle row accepts 4 to 32767 and the cylinder row 6 to 99. A further row also needs its
// edit box in the template below and an ON_EN_CHANGE line in the message map.
const MinHits kMinHits[] = {
    {kMinHitsLine, "Min. Pts Line", 2, 32767, &DefaultFeaturePage::m_minPtsLine},
    {kMinHitsCircle, "Min. Pts Circle", 4, 32767, &DefaultFeaturePage::m_minPtsCircle},
    {kMinHitsPlane, "Min. Pts Plane", 4, 32767, &DefaultFeaturePage::m_minPtsPlane},
    {kMinHitsSphere, "Min. Pts Sphere", 5, 32767, &DefaultFeaturePage::m_minPtsSphere},
    {kMinHitsCylinder, "Min. Pts Cylinder", 6, 99, &DefaultFeaturePage::m_minPtsCylinder},
    {kMinHitsCone, "Min. Pts Cone", 7, 99, &DefaultFeaturePage::m_minPtsCone},
};

const CDialogTemplateRegistration kDefaultFeaturePageTemplate(DefaultFeaturePage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        DefaultFeaturePage::IDD, "Feature Characteristics",
        Column{Group("Feature Characteristics",
                     Column{Label("Minimum Hits"),
                            Grid(4, {Label("Line:"), Edit(kMinHitsLine).Width(60), Label("Circle:"),
                                     Edit(kMinHitsCircle).Width(60), Label("Plane:"), Edit(kMinHitsPlane).Width(60),
                                     Label("Sphere:"), Edit(kMinHitsSphere).Width(60), Label("Cylinder:"),
                                     Edit(kMinHitsCylinder).Width(60), Label("Cone:"), Edit(kMinHitsCone).Width(60)})}),
               Group("Form Limits", Row{Label("Multi-Pt:"), Edit(kMultipoint).Width(90), Space(12),
                                        Check(kSkip, "Skip Multi-Pt Check"), Stretch()}),
               Group("Feature Averaging", Row{Label("Default Cycles :"), Edit(kCycles).Width(60), Space(12),
                                              Label("Default Limit :"), Edit(kEvalTol).Width(90), Stretch()}),
               Stretch()},
        WS_CHILD);
});

} // namespace

BEGIN_MESSAGE_MAP(DefaultFeaturePage, CPropertyPage)
    ON_EN_CHANGE(kMinHitsLine, OnFieldChanged)
    ON_EN_CHANGE(kMinHitsCircle, OnFieldChanged)
    ON_EN_CHANGE(kMinHitsPlane, OnFieldChanged)
    ON_EN_CHANGE(kMinHitsSphere, OnFieldChanged)
    ON_EN_CHANGE(kMinHitsCylinder, OnFieldChanged)
    ON_EN_CHANGE(kMinHitsCone, OnFieldChanged)
    ON_EN_CHANGE(kMultipoint, OnFieldChanged)
    ON_EN_CHANGE(kCycles, OnFieldChanged)
    ON_EN_CHANGE(kEvalTol, OnFieldChanged)
    ON_BN_CLICKED(kSkip, OnFieldChanged)
END_MESSAGE_MAP()

void DefaultFeaturePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Each range check directly follows the transfer of its own field, as MFC expects, so that a
    // rejected value returns the focus to the right box.
    for (const MinHits& m : kMinHits) {
        DDX_Text(pDX, static_cast<int>(m.id), this->*m.member);
        DDV_MinMaxInt(pDX, this->*m.member, m.defaultValue, m.maximum);
    }
    const double factor = UnitFactor();
    DDX_Text(pDX, static_cast<int>(kMultipoint), m_multipointLimit);
    DDV_MinMaxDouble(pDX, m_multipointLimit, 0.0005, 1.0 * factor);
    DDX_Check(pDX, static_cast<int>(kSkip), m_skipMultiPoint);
    DDX_Text(pDX, static_cast<int>(kCycles), m_rerunCycles);
    DDV_MinMaxInt(pDX, m_rerunCycles, 2, 25);
    DDX_Text(pDX, static_cast<int>(kEvalTol), m_evalTol);
    // The upper bound is one inch in display units: with a factor of 25.4 the box takes values up
    // to 25.4.
    DDV_MinMaxDouble(pDX, m_evalTol, 0.0001, 1.0 * factor);
}

BOOL DefaultFeaturePage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    CreateToolTips({{5365, 5365}, {5366, 5366}, {5367, 5367}, {5368, 5368}, {5369, 5369}, {5370, 5370},
                    {kMultipoint, 5371}, {kSkip, 5372}});
    // A missing entry gives the row's default, for example 2 for a line.
    for (const MinHits& m : kMinHits)
        this->*m.member = GetProfileInt(kSystemSettings, m.key, m.defaultValue);
    m_multipointLimit = g_multipointErrorLimit;
    // The answer is remembered for OnKillActive. Without a DCC machine the two averaging boxes are
    // disabled and their members are not loaded, so storing them would replace the profile entries
    // with values the operator never set.
    m_averagingLoaded = m_ctx.motion.GetDccMachine() != 0;
    for (UINT id : {kCycles, kEvalTol})
        if (CWnd* box = GetDlgItem(static_cast<int>(id)))
            box->EnableWindow(m_averagingLoaded);
    if (m_averagingLoaded) {
        m_rerunCycles = GetProfileInt(kSystemSettings, "ReRun Cycles", 5);
        // Stored in inches and shown in display units: 0.0002 with a factor of 25.4 becomes
        // 0.00508, and OnKillActive divides by the factor before writing.
        m_evalTol = GetProfileDouble(kSystemSettings, "Eval Tol", 0.0002) * UnitFactor();
    }
    m_skipMultiPoint = g_formatFlags.IsBitSet(formatbit::kSkipMultiPointCheck) ? 1 : 0;
    ShowControls();
    return TRUE;
}

BOOL DefaultFeaturePage::OnKillActive()
{
    // Nothing is stored until every field has passed; a refused value keeps the page active with
    // the profile and globals as they were.
    if (!TakeControls())
        return FALSE;
    CProfileWriteBatch batch;
    for (const MinHits& m : kMinHits)
        (void)WriteProfileInt(kSystemSettings, m.key, this->*m.member);
    if (m_averagingLoaded) {
        (void)WriteProfileInt(kSystemSettings, "ReRun Cycles", m_rerunCycles);
        (void)WriteProfileDouble(kSystemSettings, "Eval Tol", m_evalTol / UnitFactor(), 8);
    }
    // Copied without UnitFactor, as it was on loading, unlike the averaging limit above.
    g_multipointErrorLimit = m_multipointLimit;
    (void)WriteProfileDouble(kSystemSettings, "Multipoint Error Limit", g_multipointErrorLimit, 8);
    g_globalData.Format().SetSkipMultiPointCheck(m_skipMultiPoint != 0);
    StoreDefaultPage();
    // A failed commit is passed to Note and does not hold the operator on the page.
    m_ctx.Note(batch.Commit());
    return TRUE;
}
