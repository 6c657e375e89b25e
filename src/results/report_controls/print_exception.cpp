/*
 * Runs the dialog that shows one feature at a time and sets its print-exception, SPC and real-time
 * tags. ShowFeature finds the feature by number, builds m_rows, copies its flag bits into m_pe and
 * m_spc through LoadTags, and lets ShowRows fill the controls; StoreTags takes the boxes back to
 * the feature. m_feature is null whenever nothing taggable is on view, and the handlers that
 * change tags check it first. Flag changes reach the feature at once, while real-time tags stay in
 * m_database until OnOK writes the file.
 */
#include "results/report_controls/print_exception.h"

#include "model/creation_code.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/button.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/slider_ctrl.h"
#include "results/report_controls/feat_default_tags.h"
#include "results/report_controls/realtime_tags.h"
#include "results/report_controls/report_control_host.h"
#include "statsout/statistics_collection.h"
#include "statsout/varnoq_db.h"

#include <filesystem>

namespace {

using D = CPrintException;

constexpr char kSettings[] = "Settings";
constexpr char kPeState[] = "PE State";

// A control id of 0 means the row has no such control. A blank label of the same width takes its
// place so that the columns stay aligned.
dlg::Item RowItem(int row)
{
    using namespace dlg;
    const UINT spc = D::kSpcBox[row];
    const UINT vq = D::kRealTime[row];
    return Row{Static(D::kLabel[row]).Width(80), Static(D::kValue[row]).Width(90), Check(D::kPeBox[row], "").Width(24),
               spc ? Check(spc, "").Width(24) : Label("").Width(24),
               vq ? Push(vq, "").Style(BS_BITMAP).Size(24, 20).NoTabStop() : Label("").Width(24)};
}

// Lays out seven rows, so the calls with 0 and 7 cover all fourteen tag rows; a new TagRow would
// need a place here too. The blank heading is 170 wide, the 80 of the label plus the 90 of the
// value.
dlg::Item Half(int first)
{
    using namespace dlg;
    return Column{Row{Label("").Width(170), Label("PE").Width(24), Label("SPC").Width(24), Label("VQ").Width(24)},
                  RowItem(first), RowItem(first + 1), RowItem(first + 2), RowItem(first + 3),
                  RowItem(first + 4), RowItem(first + 5), RowItem(first + 6)};
}

const CDialogTemplateRegistration kPrintExceptionTemplate(D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "Feature Tags: PE-Print Exception, SPC Export and Varnoq Realtime SPC", Column{
        Row{Group(D::kCaptionGroup, "", Half(0)), Group("", Half(7))},
        Row{Label("Feature Number:"), Edit(D::kNumber).Width(60), Push(D::kNextFeature, "&Next Feature"),
            Push(D::kClear, "&Clear"), Stretch()},
        Row{Group("Custom PE Tags", Row{Push(D::kSetTags, "&1 Set Tags"), Push(D::kApplyTags, "Apply &Tags")}),
            Group("Auto Tags", Row{Push(D::kAutoSpc, "&SPC"), Push(D::kAutoPe, "&PE"), Push(D::kAutoAll, "&Auto")}),
            Stretch()},
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel"), Push(D::kModify, "&Modify"),
            Push(D::kExpand, "M&ore")},
        Static(D::kDivider).Hidden(),
        Row{Static(D::kFirstLabel, "1"), Slider(D::kSlider).Stretch(), Static(D::kLastLabel)},
    });
});

/// Measured features and comment steps, not deleted: the ones Next Feature stops at.
bool IsTaggableStop(const ent_tp& f)
{
    return !f.m_formatFlags.IsBitSet(formatbit::kDeleted) && f.IsMeasuredEntry(true);
}

} // namespace

IMPLEMENT_DYNAMIC(CPrintException, CDialogDefault)

BEGIN_MESSAGE_MAP(CPrintException, CDialogDefault)
    ON_EN_UPDATE(CPrintException::kNumber, OnChangeNumber)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_BN_CLICKED(CPrintException::kModify, OnModify)
    ON_BN_CLICKED(CPrintException::kNextFeature, OnNextFeature)
    ON_BN_CLICKED(CPrintException::kClear, OnClear)
    ON_BN_CLICKED(CPrintException::kAutoSpc, OnAutoSpc)
    ON_BN_CLICKED(CPrintException::kAutoPe, OnAutoPe)
    ON_BN_CLICKED(CPrintException::kAutoAll, OnAutoAll)
    ON_BN_CLICKED(CPrintException::kSetTags, OnSetTags)
    ON_BN_CLICKED(CPrintException::kApplyTags, OnApplyTags)
    ON_BN_CLICKED(CPrintException::kExpand, OnExpand)
    ON_CONTROL_RANGE(BN_CLICKED, CPrintException::kRealTime[0], CPrintException::kRealTime[1], OnRealTimeButton)
    ON_CONTROL_RANGE(BN_CLICKED, CPrintException::kRealTime[2], CPrintException::kRealTime[2], OnRealTimeButton)
    ON_CONTROL_RANGE(BN_CLICKED, CPrintException::kRealTime[4], CPrintException::kRealTime[5], OnRealTimeButton)
    ON_CONTROL_RANGE(BN_CLICKED, CPrintException::kRealTime[8], CPrintException::kRealTime[12], OnRealTimeButton)
    ON_CONTROL_RANGE(BN_CLICKED, CPrintException::kRealTime[3], CPrintException::kRealTime[7], OnRealTimeButton)
END_MESSAGE_MAP()

CPrintException::CPrintException(IReportControlHost& host, IProgramDocument& document, IMainWindowService& window,
                                 IRunProgress& run, int number, int last, CWnd* parent)
    : CDialogDefault(IDD, parent), m_number(number), m_last(last < 1 ? 1 : last), m_host(host), m_run(run),
      m_document(document), m_window(window)
{
}

// Defined here because std::unique_ptr needs the complete CVarnoqDb type to delete the database,
// and this file includes its header.
CPrintException::~CPrintException() = default;

// The database has to be loaded before ShowFeature, which ends by looking up the real-time icons
// in it.
BOOL CPrintException::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    RegisterRealTimeTagIcons();
    SetExpanded(GetProfileInt(kSettings, kPeState, 0) != 0);
    LoadDatabase();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider))) {
        slider->SetRange(1, m_last);
        slider->SetPos(m_number);
    }
    SetDlgItemText(kLastLabel, Format("%d", m_last));
    // Setting the number fires the edit's update notification. The flag makes OnChangeNumber
    // ignore it, and ShowFeature clears it again when it is done.
    m_loading = true;
    SetDlgItemText(kNumber, Format("%d", m_number));
    ShowFeature();
    return TRUE;
}

// Works in both directions: UpdateData(FALSE) shows m_pe and m_spc in the boxes, UpdateData(TRUE)
// reads the boxes back. Rows without an SPC box are skipped.
void CPrintException::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    for (int row = 0; row < kTagRowCount; ++row) {
        DDX_Check(pDX, static_cast<int>(kPeBox[row]), m_pe[static_cast<size_t>(row)]);
        if (kSpcBox[row])
            DDX_Check(pDX, static_cast<int>(kSpcBox[row]), m_spc[static_cast<size_t>(row)]);
    }
}

// Fills the arrays only, so an UpdateData(FALSE) must follow for the boxes to change. With no
// feature everything becomes unchecked. A row with SPC bit -1 reads as 0, and the sign is tested
// before the bit is looked up.
void CPrintException::LoadTags()
{
    for (int row = 0; row < kTagRowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        m_pe[at] = m_feature && m_feature->m_printFlags.IsBitSet(kPeBit[row]) ? 1 : 0;
        m_spc[at] = m_feature && kSpcBit[row] >= 0 && m_feature->m_spcFlags.IsBitSet(kSpcBit[row]) ? 1 : 0;
    }
}

// The file path is derived from the program's path. When there is none, m_databaseLoaded stays
// false, which hides the real-time buttons and keeps OnOK from writing a file.
void CPrintException::LoadDatabase()
{
    if (!m_database)
        m_database = std::make_unique<CVarnoqDb>();
    m_databasePath = StatisticsDatabasePath(m_document.GetProgramPath());
    if (m_databasePath.empty()) {
        // No message box while a program is running; the real-time part is simply left out.
        if (!m_run.IsRunning())
            AfxMessageBox("Before you can edit Varnoq data files, you must save your Part Program under a unique "
                          "name.\nVarnoq will use this name + VNQ as the data point file.",
                          MB_ICONEXCLAMATION);
        m_databaseLoaded = false;
        return;
    }
    // The first argument selects the direction: false loads here, true saves in OnOK.
    m_databaseLoaded = m_database->LoadOrSave(false, false, m_databasePath);
}

// A button is visible only when the row has one, a feature is on view, the database is loaded and
// the row is present. The icon is looked up by feature id and real-time code, so m_rows must
// already belong to m_feature.
void CPrintException::ShowRealTimeIcons()
{
    for (int row = 0; row < kTagRowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        const UINT id = kRealTime[row];
        auto* button = id ? static_cast<CButton*>(GetDlgItem(id)) : nullptr;
        const bool shown = button && m_feature && m_databaseLoaded && m_rows.present[at];
        m_icon[at] = 0;
        if (button) {
            button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            button->EnableWindow(shown);
        }
        if (!shown)
            continue;
        m_icon[at] = RealTimeTagIcon(*m_database, static_cast<std::int32_t>(m_feature->GetId()), m_rows.realTimeCode[at]);
        CBitmap picture;
        if (picture.LoadBitmap(m_icon[at]))
            button->SetBitmap(picture);
    }
}

// Every change of feature by number passes through here. The m_loading flag covers the whole
// refresh so that changes to the controls do not start another one.
void CPrintException::ShowFeature()
{
    m_loading = true;
    MainObject* program = m_document.GetProgram();
    m_feature = program ? program->FindByNumber(m_number) : nullptr;
    // Deleted entries can still be found by number, so they are turned into "no feature" here.
    if (m_feature && m_feature->m_formatFlags.IsBitSet(formatbit::kDeleted))
        m_feature = nullptr;
    if (m_feature)
        m_rows = BuildTagRows(*m_feature, program->m_featureList);
    else {
        m_rows = TagRowSet{};
        m_rows.caption = " N/A for Recall ";
    }
    // Done after the rows are built, so the caption for a kind without rows stays visible while
    // the null pointer disables the boxes and buttons.
    if (!m_rows.taggable)
        m_feature = nullptr;
    LoadTags();
    ShowRows();
    m_loading = false;
}

// Rewrites each control from m_feature and m_rows, then puts m_pe and m_spc into the boxes.
// Unstored changes in the boxes are lost unless they were read into those arrays beforehand.
void CPrintException::ShowRows()
{
    SetDlgItemText(kCaptionGroup, m_rows.caption);
    const int precision = g_globalData.Display().Precision();
    for (int row = 0; row < kTagRowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        const bool on = m_feature && m_rows.present[at];
        std::string value;
        double nominal = 0.0;
        if (on) {
            const int c = m_rows.characteristic[at];
            // The position angle arrives as ready text, so its nominal stays 0. The text row
            // matches neither branch and shows an empty value.
            if (c == kTruePositionAngleRow) {
                value = m_feature->FormatTruePositionAngle();
            } else if (c >= 0 || c == kTruePositionRow) {
                nominal = TagRowValue(*m_feature, m_rows, row);
                // At least five characters wide, with the display precision as the number of
                // decimals: 2.5 at precision 1 is padded to "  2.5", at precision 4 it becomes
                // "2.5000".
                value = Format("%5.*lf", precision, nominal);
            }
        }
        // Kept for OnRealTimeButton, which passes the same nominal and text on to the tag editor.
        m_nominal[at] = nominal;
        m_valueText[at] = value;
        SetDlgItemText(static_cast<int>(kLabel[row]), m_rows.label[at]);
        SetDlgItemText(static_cast<int>(kValue[row]), value);
        for (UINT id : {kLabel[row], kValue[row], kPeBox[row], kSpcBox[row]})
            if (CWnd* item = id ? GetDlgItem(id) : nullptr)
                item->EnableWindow(on);
    }
    // Only buttons that act on the feature are disabled without one. Set Tags stays available
    // because it does not touch the feature.
    for (UINT id : {kAutoSpc, kAutoPe, kAutoAll, kModify, kClear, kApplyTags})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(m_feature != nullptr);
    ShowRealTimeIcons();
    UpdateData(FALSE);
}

void CPrintException::OnChangeNumber()
{
    // Skips changes the dialog makes to the field itself; only typing gets past this point.
    if (m_loading)
        return;
    BOOL translated = FALSE;
    const int number = static_cast<int>(GetDlgItemInt(kNumber, &translated, TRUE));
    // An empty or unreadable entry counts as number 0.
    m_number = translated ? number : 0;
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider)))
        slider->SetPos(m_number);
    ShowFeature();
}

void CPrintException::OnVScroll(UINT, UINT, CWnd* bar)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    // Messages from any other scroll bar are ignored.
    if (!slider || bar != slider)
        return;
    m_number = slider->GetPos();
    // Set before the text changes, otherwise OnChangeNumber would run as well and show the feature
    // twice.
    m_loading = true;
    SetDlgItemText(kNumber, Format("%d", m_number));
    ShowFeature();
}

// Reads the boxes and writes the requested flag words to the feature. The summary bit is refreshed
// after all print bits are in place, because it depends on them. `quiet` leaves out the rebuild of
// the result list, which OnOK uses.
void CPrintException::StoreTags(bool pe, bool spc, bool quiet)
{
    if (!m_feature)
        return;
    UpdateData(TRUE);
    // Rows that are absent keep the state shown (their boxes are disabled, not cleared).
    for (int row = 0; row < kTagRowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        if (pe)
            m_feature->m_printFlags.Select(kPeBit[row], m_pe[at] != 0);
        // The text row has SPC bit -1 and must not reach Select.
        if (spc && kSpcBit[row] >= 0)
            m_feature->m_spcFlags.Select(kSpcBit[row], m_spc[at] != 0);
    }
    if (pe)
        m_feature->m_printFlags.UpdateSummary();
    if (!quiet) {
        m_window.RebuildResultList(true);
    }
}

void CPrintException::OnModify()
{
    StoreTags(true, true);
}

// Searches upwards from the feature on view, so without one the button does nothing. Numbers with
// no entry, deleted entries and entries that are not measured are passed over.
void CPrintException::OnNextFeature()
{
    if (!m_feature)
        return;
    MainObject* program = m_document.GetProgram();
    const int highest = m_host.GetHighestFeatureNumber();
    for (int n = m_feature->m_featureNumber + 1; program && n <= highest; ++n) {
        ent_tp* f = program->FindByNumber(n);
        if (f && IsTaggableStop(*f)) {
            m_number = n;
            m_loading = true;
            SetDlgItemText(kNumber, Format("%d", n));
            if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider)))
                slider->SetPos(n);
            ShowFeature();
            return;
        }
    }
    // The end of the program: no feature on view.
    m_number = highest + 1;
    // Sets up the empty state directly instead of searching for a number past the end. With a
    // highest number of 12 the field shows 13, and further presses have no feature to start from.
    m_feature = nullptr;
    m_rows = TagRowSet{};
    m_rows.caption = " N/A for Recall ";
    m_loading = true;
    SetDlgItemText(kNumber, Format("%d", m_number));
    LoadTags();
    ShowRows();
    m_loading = false;
}

// Clears the feature itself straight away, without waiting for Modify or OK. The offset flags go
// too, although this dialog has no boxes for them.
void CPrintException::OnClear()
{
    if (!m_feature)
        return;
    m_feature->m_printFlags.ClearSelection();
    m_feature->m_spcFlags.ClearSelection();
    m_feature->m_offsetFlags.ClearSelection();
    LoadTags();
    UpdateData(FALSE);
}

// Checks present rows and unchecks absent ones in the requested columns, stores them and moves on
// to the next feature.
void CPrintException::AutoTags(bool pe, bool spc)
{
    if (!m_feature)
        return;
    for (int row = 0; row < kTagRowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        const int on = m_rows.present[at] ? 1 : 0;
        if (pe)
            m_pe[at] = on;
        if (spc && kSpcBox[row])
            m_spc[at] = on;
    }
    // The boxes must be updated first: StoreTags begins by reading them, and would otherwise
    // overwrite the new values with the old ones.
    UpdateData(FALSE);
    StoreTags(pe, spc);
    OnNextFeature();
}

void CPrintException::OnAutoSpc()
{
    AutoTags(false, true);
}

void CPrintException::OnAutoPe()
{
    AutoTags(true, false);
}

void CPrintException::OnAutoAll()
{
    AutoTags(true, true);
}

// The tags on view stay as they are; the defaults are read only when Apply Tags is pressed.
void CPrintException::OnSetTags()
{
    CFeatDefaultTags dialog(this);
    dialog.DoModal();
}

// Changes the feature directly, then reloads the boxes from it. The dialog moves on even when the
// kind has no defaults and nothing was changed.
void CPrintException::OnApplyTags()
{
    if (!m_feature)
        return;
    ApplyTagDefaults(*m_feature, m_rows, [](const char* key) { return GetTagDefault(key); });
    LoadTags();
    UpdateData(FALSE);
    OnNextFeature();
}

// Finds the row from the button's id, then hands the editor what ShowRows stored for it. Icons are
// refreshed whether or not the edit was accepted.
void CPrintException::OnRealTimeButton(UINT id)
{
    if (!m_feature || !m_databaseLoaded)
        return;
    int row = 0;
    while (row < kTagRowCount && kRealTime[row] != id)
        ++row;
    // The first test must stay first: an id that is not found leaves row one past the end of the
    // array.
    if (row == kTagRowCount || !m_rows.present[static_cast<size_t>(row)])
        return;
    const size_t at = static_cast<size_t>(row);
    RealTimeTagRequest request;
    request.featureNumber = m_feature->m_featureNumber;
    request.featureId = static_cast<std::int32_t>(m_feature->GetId());
    request.code = m_rows.realTimeCode[at];
    request.nominal = m_nominal[at];
    request.valueText = m_valueText[at];
    const bool edited = EditRealTimeTag(*m_database, request, g_globalData.Display().Precision(), this);
    ShowRealTimeIcons();
    // A new installation collects no statistics: a tag made now would stay empty in Varnoq.
    if (edited && !m_toldCollectionOff && !IsStatisticsCollectionOn() &&
        m_database->HasFeatureTag(request.featureId, request.code)) {
        // Remembered for the life of the dialog, so the notice appears once and not after every
        // tag.
        m_toldCollectionOff = true;
        AfxMessageBox(StatisticsCollectionOffText(), MB_OK | MB_ICONINFORMATION);
    }
    SetFocus();
}

// The button names the action it will do next, so the expanded form shows "&Less". Resizing is
// left out while the window is not visible.
void CPrintException::SetExpanded(bool expanded)
{
    m_expanded = expanded;
    SetDlgItemText(kExpand, expanded ? "&Less" : "M&ore");
    // The track bar and its labels sit below the divider: they go with the reduced form.
    for (UINT id : {kFirstLabel, kSlider, kLastLabel})
        if (CWnd* item = GetDlgItem(id)) {
            item->ShowWindow(expanded ? SW_SHOW : SW_HIDE);
            item->EnableWindow(expanded);
        }
    if (IsWindowVisible()) {
        // Let the layout take the change, then the dialog takes the least height it allows.
        AfxPumpMessages();
        CRect rect;
        GetWindowRect(&rect);
        MoveWindow(rect.left, rect.top, rect.Width(), 1);
    }
}

void CPrintException::OnExpand()
{
    SetExpanded(!m_expanded);
    // Saved when the button is pressed, so the chosen form is kept even if the dialog is later
    // cancelled.
    WriteProfileInt(kSettings, kPeState, m_expanded ? 1 : 0);
    UpdateData(TRUE); // boxes checked but not stored stay as they are
    ShowRows();
}

// Stores the boxes of the feature on view without rebuilding the result list, then saves the
// database if one was loaded.
void CPrintException::OnOK()
{
    if (m_feature)
        StoreTags(true, true, true);
    // Real-time tags made in the dialog reach the file only now; Cancel drops them.
    if (m_databaseLoaded) {
        // A fresh installation may not have the statistics folder yet.
        std::error_code ignored;
        // The error_code overload does not throw on a file system error, so a failure here does
        // not stop the save attempt or keep the dialog open.
        std::filesystem::create_directories(std::filesystem::path(m_databasePath).parent_path(), ignored);
        m_database->LoadOrSave(true, false, m_databasePath);
    }
    EndDialog(IDOK);
}
