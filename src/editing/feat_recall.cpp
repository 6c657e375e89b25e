/*
 * Runs a dialog that finds a feature by number, name or slider and previews both that feature and
 * the record a recall would make. The number, name and slider handlers bring m_number and the
 * other controls into step, then call ShowPreview, which adopts the preview's choice and goes on
 * to ShowRecallChanges. m_updating is raised while the code itself writes the edit fields, so the
 * handlers ignore the notifications this causes. m_shown holds the number on display and spares a
 * rebuild when it has not changed. SetFeatureRange has to come before the dialog opens, because
 * OnInitDialog copies the range and prompt into the controls.
 */
#include "editing/feat_recall.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/record_list.h"
#include "model/settings_globals.h"
#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr unsigned kOutOfRange = 1175;
constexpr unsigned kNumberHint = 1087;
constexpr unsigned kNameHint = 91;
constexpr unsigned kSliderTip = 1127;

const CDialogTemplateRegistration kFeatRecallTemplate(CFeatRecall::IDD, [] {
    using namespace dlg;
    using D = CFeatRecall;
    // Builds the four label and value pairs for both group boxes, so preview and changes keep the
    // same layout; labels[i] belongs to values[i].
    auto rows = [](const UINT* labels, const UINT* values) {
        return Grid(2, {Static(labels[0]).Right(), Static(values[0]).Width(110), Static(labels[1]).Right(),
                        Static(values[1]).Width(110), Static(labels[2]).Right(), Static(values[2]).Width(110),
                        Static(labels[3]).Right(), Static(values[3]).Width(110)});
    };
    return CDialogTemplate(D::IDD, "Feature Recall", Column{
        Row{Edit(D::kNumber).Width(60), Label("<-- Enter Feature No. to Recall")},
        Row{Edit(D::kName).Width(120), Label("<- Feature name")},
        Static(D::kHint).Center(),
        Row{Static(D::kSliderLow).Width(30), Slider(D::kSlider, TBS_HORZ | TBS_AUTOTICKS).Stretch(),
            Static(D::kSliderHigh).Width(30)},
        Row{Label("Valid Range:"), Static(D::kFrom).Width(40), Label("to"), Static(D::kTo).Width(40)},
        Row{Group(D::kPreviewGroup, "Feature Preview", rows(D::kPreviewLabels, D::kPreviewValues)),
            Group(D::kChangesGroup, "Recall Changes", rows(D::kChangeLabels, D::kChangeValues))},
        Row{Group(D::kOptionGroup, "Axis", Row{Radio(D::kAxisX, "X").Group(), Radio(D::kAxisY, "Y"),
                                                 Radio(D::kAxisZ, "Z"), Radio(D::kAxis3d, "3D")}),
            Group(D::kTangentGroup, "Tangent Points", Row{Radio(D::kTangentT1, "T1"), Radio(D::kTangentT2, "T2"),
                                                          Radio(D::kTangentT3, "T3"), Radio(D::kTangentT4, "T4")})},
        OkCancel(),
    });
});

// Reads digits up to the first other character, so "12abc" gives 12 and text without a leading
// number gives 0. The clamp keeps the cast to int in range where long is wider than int.
int LeadingInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

IMPLEMENT_DYNAMIC(CFeatRecall, CDialogDefault)

BEGIN_MESSAGE_MAP(CFeatRecall, CDialogDefault)
    ON_EN_UPDATE(CFeatRecall::kNumber, OnChangeNumber)
    ON_EN_UPDATE(CFeatRecall::kName, OnChangeName)
    ON_EN_SETFOCUS(CFeatRecall::kName, OnSetFocusName)
    ON_EN_SETFOCUS(CFeatRecall::kNumber, OnSetFocusNumber)
    ON_CONTROL_RANGE(BN_CLICKED, CFeatRecall::kAxisZ, CFeatRecall::kTangentT3, OnChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CFeatRecall::kAxisX, CFeatRecall::kTangentT1, OnChoice)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CFeatRecall::CFeatRecall(const MainObject* program, CWnd* parent) : CDialogDefault(IDD, parent), m_program(program) {}

void CFeatRecall::SetFeatureRange(int first, int last, unsigned promptId)
{
    m_first = first;
    m_last = last;
    m_number = last;
    m_prompt = promptId ? LoadString(promptId) : std::string();
}

BOOL CFeatRecall::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_slider.SubclassDlgItem(kSlider, this);
    // A last number below the first would reverse the slider's range; it shrinks to the single
    // value m_first instead.
    m_slider.SetRange(m_first, m_last > m_first ? m_last : m_first);
    m_slider.SetPos(m_number);
    m_toolTips.AddTool(GetDlgItem(kNumber), kNumberHint);
    m_toolTips.AddTool(GetDlgItem(kSlider), kSliderTip);
    SetDlgItemText(kSliderLow, std::to_string(m_first));
    SetDlgItemText(kSliderHigh, std::to_string(m_last));
    SetDlgItemText(kFrom, std::to_string(m_first));
    SetDlgItemText(kTo, std::to_string(m_last));
    SetDlgItemText(kHint, m_prompt);
    // Writing the field sends the update notification at once. Unguarded, a range of 5 to 3 would
    // preselect 3 and OnChangeNumber would raise the out-of-range box while the dialog is still
    // opening.
    m_updating = true;
    SetDlgItemText(kNumber, std::to_string(m_number));
    m_updating = false;
    ShowPreview();
    return TRUE;
}

void CFeatRecall::DoDataExchange(CDataExchange* pDX)
{
    // The options and the tangent points sit in two boxes but are one choice: the buttons
    // are read and set by their ids, not as one radio group.
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button is checked; otherwise the loop stops at the first checked one in
        // kChoices order.
        m_choice = -1;
        for (int i = 0; i < 8 && m_choice < 0; ++i)
            if (IsDlgButtonChecked(static_cast<int>(kChoices[i])) != 0)
                m_choice = i;
    } else {
        for (int i = 0; i < 8; ++i)
            CheckDlgButton(static_cast<int>(kChoices[i]), i == m_choice ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Blanks the dialog after a name that matches no feature. The edit fields stay as they are, so the
// operator can go on typing.
void CFeatRecall::ClearTexts()
{
    m_preview = RecallPreview();
    m_preview.caption.clear();
    m_preview.options = {"", "", "", ""};
    for (std::size_t i = 0; i < 4; ++i) {
        SetDlgItemText(kPreviewLabels[i], "");
        SetDlgItemText(kPreviewValues[i], "");
        SetDlgItemText(kChangeLabels[i], "");
        SetDlgItemText(kChangeValues[i], "");
    }
    SetDlgItemText(kPreviewGroup, "Feature Preview");
    SetDlgItemText(kChangesGroup, "Recall Changes");
    SetDlgItemText(kHint, "");
    // Forgets the displayed number. Otherwise going from feature 12 to an unknown name and back to
    // 12 would return early in ShowPreview and leave the rows blank.
    m_shown = 0;
}

void CFeatRecall::ShowPreview()
{
    // Besides saving work, this keeps the operator's choice: a rebuild would replace m_choice with
    // the preview's own.
    if (m_number == m_shown)
        return;
    m_shown = m_number;
    const ent_tp* feature = m_program ? m_program->FindByNumber(m_number) : nullptr;
    m_preview = feature ? MakeRecallPreview(*feature, FeaturesOf(m_program), g_globalData.Display().Precision()) : RecallPreview();
    SetDlgItemText(kPreviewGroup, m_preview.caption);
    for (std::size_t i = 0; i < 4; ++i) {
        SetDlgItemText(kPreviewLabels[i], m_preview.labels[i]);
        SetDlgItemText(kPreviewValues[i], m_preview.values[i]);
    }
    SetDlgItemText(kOptionGroup, m_preview.optionGroup);
    for (std::size_t i = 0; i < 4; ++i) {
        CWnd* option = GetDlgItem(kChoices[i]);
        // The second half of kChoices holds the tangent points, so i = 2 pairs kAxisZ with
        // kTangentT3.
        CWnd* tangent = GetDlgItem(kChoices[i + 4]);
        if (option) {
            option->SetWindowText(m_preview.options[i]);
            option->ShowWindow(m_preview.optionsShown ? SW_SHOW : SW_HIDE);
            option->EnableWindow(m_preview.optionEnabled[i]);
        }
        if (tangent) {
            tangent->SetWindowText(m_preview.tangents[i]);
            tangent->ShowWindow(m_preview.tangentsShown ? SW_SHOW : SW_HIDE);
        }
    }
    // Has to be set before the next two calls: UpdateData(FALSE) checks the button from m_choice,
    // and ShowRecallChanges passes it to the maker.
    m_choice = m_preview.choice;
    UpdateData(FALSE);
    ShowRecallChanges();
}

void CFeatRecall::ShowRecallChanges()
{
    // Emptied first, because the early returns below would otherwise leave the rows of the
    // previous feature or choice standing.
    for (std::size_t i = 0; i < 4; ++i) {
        SetDlgItemText(kChangeLabels[i], "");
        SetDlgItemText(kChangeValues[i], "");
    }
    const ent_tp* feature = m_program ? m_program->FindByNumber(m_shown) : nullptr;
    SetDlgItemText(kChangesGroup, feature ? RecallChangesCaption(*feature, m_choice) : std::string());
    // A deleted feature, or a dialog without a maker, gets the caption but no rows.
    if (!feature || !m_recalled || feature->m_formatFlags.IsBitSet(formatbit::kDeleted))
        return;
    // The rows are the preview of the record the recall would make, thrown away at once.
    ent_tp* recalled = m_recalled(m_shown, m_choice);
    if (!recalled)
        return;
    // The preview must be built before the record is deleted; the rows are then filled from the
    // preview alone.
    const RecallPreview changes = MakeRecallPreview(*recalled, FeaturesOf(m_program), g_globalData.Display().Precision());
    DeleteFeatureRecord(nullptr, &recalled, nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        SetDlgItemText(kChangeLabels[i], changes.labels[i]);
        SetDlgItemText(kChangeValues[i], changes.values[i]);
    }
}

void CFeatRecall::OnSetFocusName()
{
    SetDlgItemText(kHint, LoadString(kNameHint));
}

void CFeatRecall::OnSetFocusNumber()
{
    SetDlgItemText(kHint, LoadString(kNumberHint));
}

void CFeatRecall::OnChangeNumber()
{
    if (m_updating)
        return;
    const int number = LeadingInteger(GetDlgItemText(kNumber));
    // A rejected number leaves m_number, the slider and the preview at the last accepted feature.
    if (number < m_first || number > m_last) {
        AfxMessageBox(kOutOfRange, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_number = number;
    m_slider.SetPos(number);
    // Without the guard, clearing the name would run OnChangeName, which starts by setting
    // m_number to 0.
    m_updating = true;
    SetDlgItemText(kName, "");
    m_updating = false;
    ShowPreview();
}

void CFeatRecall::OnChangeName()
{
    if (m_updating)
        return;
    const ent_tp* found = m_program ? m_program->FindByLabel(GetDlgItemText(kName)) : nullptr;
    // 0 stands for no feature and remains when the name is not found.
    m_number = 0;
    if (!found) {
        ClearTexts();
        return;
    }
    m_number = found->m_featureNumber;
    m_slider.SetPos(m_number);
    m_updating = true;
    SetDlgItemText(kNumber, std::to_string(m_number));
    m_updating = false;
    ShowPreview();
}

// Turns the button id into its index in kChoices, for example 382 into 6. Id 1003 lies inside the
// second mapped range but is not in the table, so it would leave m_choice unchanged.
void CFeatRecall::OnChoice(UINT id)
{
    // The clicked button is the choice; the one of the other box goes off.
    for (int i = 0; i < 8; ++i)
        if (kChoices[i] == id)
            m_choice = i;
    UpdateData(FALSE);
    ShowRecallChanges();
}

void CFeatRecall::OnHScroll(UINT, UINT, CWnd*)
{
    m_number = m_slider.GetPos();
    m_updating = true;
    SetDlgItemText(kNumber, std::to_string(m_number));
    SetDlgItemText(kName, "");
    m_updating = false;
    ShowPreview();
}

void CFeatRecall::OnOK()
{
    // A failed check returns before EndDialog, so the dialog stays open for a correction.
    if (!CheckIntegerTexts(this, {kNumber}))
        return;
    // Runs the saving branch of DoDataExchange, which reads m_choice back from the buttons.
    UpdateData(TRUE);
    const std::string typed = GetDlgItemText(kNumber);
    // An empty number field keeps the current m_number instead of turning it into 0.
    if (!typed.empty())
        m_number = LeadingInteger(typed);
    EndDialog(IDOK);
}
