/*
 * Edits the report offsets of one feature at a time and shows actual plus offset while the
 * operator types. The number edit, the slider and the dialog's start all set m_number and go
 * through LoadFeature, which looks the feature up again, refills the text arrays and pushes them
 * to the controls. Writing to an edit raises the same notification as typing, so m_loading is set
 * around such writes and the change handlers return while it is true. Nothing reaches the feature
 * until StoreOffsets, shared by Modify and OK, has accepted every offset text.
 */
#include "results/report_controls/apply_offset.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/slider_ctrl.h"
#include "results/report_controls/report_control_host.h"


namespace {

constexpr UINT kRestorePlacementMessage = WM_USER + 41;
constexpr char kPlacementEntry[] = "AppliedOffset";

using D = CApplyOffset;

// In the order of the group index, which also selects the control ids and the entries of m_groups;
// all of them must be reordered together.
const char* const kCaptions[kOffsetGroupCount] = {"X-Axis:", "Y-Axis:", "Z-Axis:", "Pol Rad:",
                                                  "Pol Angle:", "AX/Y", "AY/Z", "AZ/X"};

dlg::Item GroupRow(int i)
{
    using namespace dlg;
    return Row{Static(D::kCaption[i], kCaptions[i]).Width(70), Static(D::kActual[i]).Width(90),
               Edit(D::kOffset[i]).Width(90), Static(D::kReported[i]).Width(90)};
}

// A namespace-scope object whose constructor registers the template, so no explicit call is
// needed.
const CDialogTemplateRegistration kApplyOffsetTemplate(D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "Haxter\xA9 ~ Offset Values used in Reporting", Row{
        Column{
            Row{Label("Feature:"), Edit(D::kFeatureNumber).Width(60), Static(D::kDescription).Width(260).Stretch()},
            Row{Label("").Width(70), Label("Actual").Width(90), Label("Offset").Width(90), Label("Reported").Width(90)},
            Group("Positional Data", Column{GroupRow(0), GroupRow(1), GroupRow(2), GroupRow(3), GroupRow(4)}),
            Group("Angles", Column{GroupRow(5), GroupRow(6), GroupRow(7)}),
            Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel"), Push(D::kModify, "&Modify"),
                Push(D::kZeroAll, "&Zero All")},
        },
        Group("Record Selector", Column{Static(D::kLowest), Slider(D::kSlider, TBS_VERT).Stretch(), Static(D::kHighest)}),
    });
});

int PresetColumn()
{
    return g_globalData.Display().PresetColumn();
}

// An offset edit's value: blank is no offset; false for text that is not one whole number,
// which gives no value at all rather than one read from part of it.
bool OffsetValue(const std::string& text, double& value)
{
    // Set first, so that blank text succeeds with 0 and a failed parse starts from 0 as well.
    value = 0.0;
    return text.find_first_not_of(" \t") == std::string::npos || ParseWholeNumber(text, value);
}

// Relies on the angle groups following PolAngle in the enumeration without a length group among
// them.
bool IsAngleGroup(int i)
{
    return i >= static_cast<int>(OffsetGroup::PolAngle);
}

} // namespace

IMPLEMENT_DYNAMIC(CApplyOffset, CDialogDefault)

BEGIN_MESSAGE_MAP(CApplyOffset, CDialogDefault)
    ON_EN_UPDATE(CApplyOffset::kFeatureNumber, OnChangeFeatureNumber)
    ON_WM_VSCROLL()
    ON_EN_UPDATE(CApplyOffset::kOffset[0], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[1], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[2], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[3], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[4], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[5], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[6], OnChangeOffset)
    ON_EN_UPDATE(CApplyOffset::kOffset[7], OnChangeOffset)
    ON_BN_CLICKED(CApplyOffset::kZeroAll, OnZeroAll)
    ON_BN_CLICKED(CApplyOffset::kModify, OnModify)
    ON_WM_DESTROY()
    ON_MESSAGE(kRestorePlacementMessage, OnRestorePlacement)
END_MESSAGE_MAP()

CApplyOffset::CApplyOffset(IReportControlHost& host, IProgramDocument& document, IMainWindowService& window,
                           int number, int highest, CWnd* parent)
    : CDialogDefault(IDD, parent), m_number(number), m_highest(highest < 1 ? 1 : highest), m_host(host),
      m_document(document), m_window(window)
{
}

// The range is set before the position because the slider limits a position to its current range.
BOOL CApplyOffset::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider))) {
        slider->SetRange(m_lowest, m_highest);
        slider->SetPos(m_number);
    }
    SetDlgItemText(kLowest, Format("%d", m_lowest));
    SetDlgItemText(kHighest, Format("%d", m_highest));
    // Without this, writing the number would trigger OnChangeFeatureNumber and load the feature
    // twice. LoadFeature clears the flag at its end.
    m_loading = true;
    SetDlgItemText(kFeatureNumber, Format("%d", m_number));
    LoadFeature();
    // Showing a modal dialog centres it: the kept place comes after that.
    PostMessage(kRestorePlacementMessage);
    return TRUE;
}

LRESULT CApplyOffset::OnRestorePlacement(WPARAM, LPARAM)
{
    m_host.RestoreDialogPlacement(*this, kPlacementEntry);
    return 0;
}

// Saves before the base class handles the message, while the window still has its place.
void CApplyOffset::OnDestroy()
{
    m_host.SaveDialogPlacement(*this, kPlacementEntry);
    CDialogDefault::OnDestroy();
}

// The feature number is deliberately absent here: LoadFeature's UpdateData would otherwise rewrite
// the edit the operator is typing in.
void CApplyOffset::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Text(pDX, kDescription, m_description);
    for (int i = 0; i < kOffsetGroupCount; ++i) {
        DDX_Text(pDX, static_cast<int>(kActual[i]), m_actualText[static_cast<size_t>(i)]);
        DDX_Text(pDX, static_cast<int>(kOffset[i]), m_offsetText[static_cast<size_t>(i)]);
        DDX_Text(pDX, static_cast<int>(kReported[i]), m_reportedText[static_cast<size_t>(i)]);
    }
}

void CApplyOffset::LoadFeature()
{
    m_loading = true;
    MainObject* program = m_document.GetProgram();
    m_feature = program ? program->FindByNumber(m_number) : nullptr;
    // Everything is emptied first, so that groups which do not apply to the new feature keep
    // nothing of the previous one.
    m_groups = {};
    m_actualText.fill({});
    m_offsetText.fill({});
    m_reportedText.fill({});
    m_actual.fill(0.0);
    if (!m_feature) {
        m_description = Format("No feature %d in this program.", m_number);
    } else if (m_feature->m_formatFlags.IsBitSet(formatbit::kDeleted)) {
        m_description = "N/A to Apply a Offset.";
        // A deleted feature is treated as no feature, which makes StoreOffsets refuse and disables
        // the buttons below.
        m_feature = nullptr;
    } else {
        m_description = m_feature->GetDescription(FeaturesOf(program), false, false, 0, false, false);
        m_groups = GetOffsetGroups(*m_feature);
        const int lengthPrecision = g_globalData.Display().Precision();
        const int anglePrecision = g_anglePrecision[PresetColumn()];
        for (int i = 0; i < kOffsetGroupCount; ++i) {
            const OffsetGroupInfo& g = m_groups[static_cast<size_t>(i)];
            if (!g.applies)
                continue;
            const size_t at = static_cast<size_t>(i);
            m_actual[at] = m_feature->GetCharacteristicValue(g.characteristic, false, false);
            m_actualText[at] = g.asDms ? FormatDms(m_actual[at])
                                       : Format("%5.*lf", IsAngleGroup(i) ? anglePrecision : lengthPrecision, m_actual[at]);
            const int offsetPrecision = i > static_cast<int>(OffsetGroup::PolAngle) ? anglePrecision : lengthPrecision;
            m_offsetText[at] = Format("%.*lf", offsetPrecision, GetGroupOffset(*m_feature, g));
        }
    }
    // Also runs without a feature; no group applies then, and all rows are disabled and hidden.
    for (int i = 0; i < kOffsetGroupCount; ++i) {
        const bool on = m_groups[static_cast<size_t>(i)].applies;
        for (UINT id : {kCaption[i], kActual[i], kOffset[i], kReported[i]}) {
            if (CWnd* item = GetDlgItem(id)) {
                item->EnableWindow(on);
                item->ShowWindow(on ? SW_SHOW : SW_HIDE);
            }
        }
    }
    // Nothing to store without a feature on view.
    for (UINT id : {kModify, static_cast<UINT>(IDOK), kZeroAll})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(m_feature != nullptr);
    // Must come before UpdateData, which sends the reported texts to the controls together with
    // the others.
    UpdateReportedValues();
    UpdateData(FALSE);
    // Cleared last, because UpdateData fills the offset edits and each of them would call
    // OnChangeOffset.
    m_loading = false;
}

// Adds the typed offset to the unrounded actual, not to its displayed text. An actual of 12.5 with
// offset "0.25" at three decimals shows 12.750; a blank offset shows the actual itself.
void CApplyOffset::UpdateReportedValues()
{
    const int decimals = g_globalData.Display().Precision();
    for (int i = 0; i < kOffsetGroupCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        double offset = 0.0;
        m_reportedText[at] = m_groups[at].applies && OffsetValue(m_offsetText[at], offset)
                                 ? Format("%.*lf", decimals, offset + m_actual[at])
                                 : std::string();
    }
}

void CApplyOffset::OnChangeFeatureNumber()
{
    if (m_loading)
        return;
    BOOL translated = FALSE;
    const int number = static_cast<int>(GetDlgItemInt(kFeatureNumber, &translated, TRUE));
    // Empty or unreadable text becomes number 0. The slider cannot follow below m_lowest and stays
    // at its end, while m_number keeps the 0.
    m_number = translated ? number : 0;
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider)))
        slider->SetPos(m_number);
    // The number the operator types stays as typed.
    m_loading = true;
    LoadFeature();
}

// Reads the position from the slider itself, so dragging, paging and arrow keys are handled alike.
// Setting the slider from code sends no scroll message, so the number edit and the slider do not
// call each other in a loop.
void CApplyOffset::OnVScroll(UINT, UINT, CWnd* bar)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    if (!slider || bar != slider)
        return;
    m_number = slider->GetPos();
    m_loading = true;
    SetDlgItemText(kFeatureNumber, Format("%d", m_number));
    LoadFeature();
}

// Reads only the offset edits and writes only the reported texts. A full UpdateData(FALSE) would
// rewrite the edit in use and lose the caret position.
void CApplyOffset::OnChangeOffset()
{
    if (m_loading)
        return;
    m_loading = true;
    for (int i = 0; i < kOffsetGroupCount; ++i)
        m_offsetText[static_cast<size_t>(i)] = GetDlgItemText(static_cast<int>(kOffset[i]));
    UpdateReportedValues();
    for (int i = 0; i < kOffsetGroupCount; ++i)
        SetDlgItemText(static_cast<int>(kReported[i]), m_reportedText[static_cast<size_t>(i)]);
    m_loading = false;
}

// Blanks the edits, which count as offset 0. The feature keeps its stored offsets until Modify or
// OK.
void CApplyOffset::OnZeroAll()
{
    m_loading = true;
    m_offsetText.fill({});
    UpdateReportedValues();
    UpdateData(FALSE);
    m_loading = false;
}

// Checks all eight edits, including the hidden ones; those are blank because LoadFeature emptied
// them.
bool CApplyOffset::OffsetsAreNumbers()
{
    // "1,5" stored as an offset of 1 would shift every reported value it applies to.
    std::array<int, kOffsetGroupCount> ids{};
    for (int i = 0; i < kOffsetGroupCount; ++i)
        ids[static_cast<size_t>(i)] = static_cast<int>(kOffset[i]);
    return CheckNumberTexts(this, ids);
}

void CApplyOffset::OnModify()
{
    if (!StoreOffsets())
        return;
    // A Cancel after Modify keeps the offsets: the copy holds them from now on.
    m_document.SaveRecoveryCopy();
}

// Works all or nothing: each text is converted into values before the first offset is stored, so
// one bad entry leaves the feature unchanged.
bool CApplyOffset::StoreOffsets()
{
    if (!m_feature || !OffsetsAreNumbers())
        return false;
    // Fetches the texts as they stand in the edits now; m_offsetText is what gets converted.
    UpdateData(TRUE);
    std::array<double, kOffsetGroupCount> values{};
    for (size_t i = 0; i < values.size(); ++i)
        if (!OffsetValue(m_offsetText[i], values[i]))
            return false; // checked above; a text changed since stores nothing
    StoreGroupOffsets(*m_feature, m_groups, values);
    if (MainObject* program = m_document.GetProgram())
        program->m_modified = 1;
    // Follows the storing so that the rebuilt list can take the new offsets into account.
    m_window.RebuildResultList(true);
    return true;
}

void CApplyOffset::OnOK()
{
    // Read before StoreOffsets, which rebuilds the result list; the old scroll position is put
    // back afterwards. If storing fails, the dialog stays open.
    const int top = m_host.GetResultTopIndex();
    if (!StoreOffsets())
        return;
    m_host.SetResultTopIndex(top);
    m_document.SaveRecoveryCopy();
    EndDialog(IDOK);
}
