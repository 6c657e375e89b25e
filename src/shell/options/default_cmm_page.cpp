/*
 * Defines two option pages that load and store on request instead of when they are shown or left.
 * LoadSettings fills the members, the data exchange moves them to and from the controls, and
 * StoreSettings puts them in the profile. Leaving the CMM page only takes the controls into the
 * members, so its two entries stay unchanged until StoreSettings runs.
 */
#include "shell/options/default_cmm_page.h"

#include "model/global_data.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

namespace {

constexpr UINT kInPosition = 5491;
constexpr UINT kVectorReverse = 5048;
constexpr UINT kInterface = 1000;
constexpr UINT kHealthy = 5436;
constexpr UINT kRestartNote = 287;

const CDialogTemplateRegistration kCmmTemplate(DefaultCMMPage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        DefaultCMMPage::IDD, "CMM Characteristics",
        Column{Group("CMM Characteristics", Row{Label("In-Position Zone:"), Edit(kInPosition).Width(100), Stretch()}),
               Group("CMM Setup Parameters",
                     Row{Check(kVectorReverse, "CMM Vector Control Reverse"), Stretch(), Push(kInterface, "Interface")}),
               Stretch()},
        WS_CHILD);
});

const CDialogTemplateRegistration kIoTemplate(DefaultIOPage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(DefaultIOPage::IDD, "Digital I/O",
                           Column{Check(kHealthy, "Use CMM to Robot Healthy Signal"), Stretch()}, WS_CHILD);
});

} // namespace

BEGIN_MESSAGE_MAP(DefaultCMMPage, CPropertyPage)
    ON_BN_CLICKED(kVectorReverse, OnVectorClicked)
    ON_BN_CLICKED(kInterface, OnInterface)
END_MESSAGE_MAP()

void DefaultCMMPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kInPosition), m_inPosition);
    DDX_Check(pDX, static_cast<int>(kVectorReverse), m_vectorReverse);
}

BOOL DefaultCMMPage::OnKillActive()
{
    // Returning FALSE keeps the operator on the page when a field cannot be taken over, so the
    // members are not stored from a bad entry.
    if (!TakeControls())
        return FALSE;
    StoreDefaultPage();
    return TRUE;
}

// The switch comes from the caller, not from the "Vector" entry that StoreSettings writes. The
// zone is converted from inches: with a factor of 25.4 a stored 1.0 becomes 25.4, and
// StoreSettings divides by the factor again.
void DefaultCMMPage::LoadSettings(bool reverseVector)
{
    m_inPosition = GetProfileDouble(kSystemSettings, "In Position", 1.0) * UnitFactor();
    m_vectorReverse = reverseVector ? 1 : 0;
}

bool DefaultCMMPage::StoreSettings()
{
    // The two writes drop their own results; what the caller learns is the outcome of Commit,
    // which therefore has to come last.
    CProfileWriteBatch batch;
    (void)WriteProfileDouble(kSystemSettings, "In Position", m_inPosition / UnitFactor(), 8);
    (void)WriteProfileBool(kSystemSettings, "Vector", m_vectorReverse > 0);
    return batch.Commit();
}

void DefaultCMMPage::OnInterface()
{
    if (m_ctx.host.RunInterfaceDialog())
        AfxMessageBox(kRestartNote, MB_ICONEXCLAMATION);
}

BEGIN_MESSAGE_MAP(DefaultIOPage, CPropertyPage)
    ON_BN_CLICKED(kHealthy, OnHealthyClicked)
END_MESSAGE_MAP()

void DefaultIOPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, static_cast<int>(kHealthy), m_cmmHealthy);
}

void DefaultIOPage::LoadSettings()
{
    m_cmmHealthy = g_cmmHealthy ? 1 : 0;
}

bool DefaultIOPage::StoreSettings()
{
    // The global changes before the profile is written, so it holds the new value even when this
    // returns false.
    g_cmmHealthy = m_cmmHealthy != 0;
    return WriteProfileBool(kSystemSettings, "CMM Healthy", g_cmmHealthy);
}
