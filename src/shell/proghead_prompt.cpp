/*
 * Asks the operator for the report header texts before a run and gives them back to the document
 * only on OK. Run fills m_texts and m_serialReadOnly before DoModal; OnInitDialog then settles the
 * operator and note and lets the base class move the texts into the controls through
 * DoDataExchange. OK brings the edited texts back the same way, and Run hands all nine to
 * SaveHeaderTexts. Cancel leaves the document's texts as they were, but may go on to a new
 * program.
 */
#include "shell/proghead_prompt.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "shell/mainframe.h"
#include "shell/run_link.h"
#include "shell/proghead.h"
#include "shell/program_files.h"
#include "shell/services/frame_services.h"
#include "statsout/gage_study.h"

namespace {

constexpr unsigned kStartOrNew = 10001;

const CDialogTemplateRegistration kProgheadPromptTemplate(CProgheadPrompt::IDD, [] {
    using namespace dlg;
    auto labelled = [](const char* label, Item edit) { return Row{Label(label).Width(80), edit.Width(260)}; };
    return CDialogTemplate(CProgheadPrompt::IDD, "", Column{
        Group("Complete the required information", Column{
            Label("and press < Enter > to proceed."),
            labelled("Drawing #:", Edit(2039).ReadOnly()), labelled("Part Name:", Edit(2040).ReadOnly()),
            labelled("Serial #:", Edit(2041)), labelled("Operator:", Edit(2042)),
            labelled("Date:", Edit(2043).ReadOnly()), labelled("Notes:", Edit(2044)),
            Group(CProgheadPrompt::kFixtureGroup, "Fixture Usage",
                  Row{Edit(5687).Width(80), Edit(5688).Width(80), Edit(5689).Width(80)}),
        }),
        Row{Stretch(), DefPush(IDOK, "Continue"), Push(IDCANCEL, "Cancel")},
    });
});

constexpr UINT kExchanged[8] = {2039, 2040, 2041, 2042, 2044, 5687, 5688, 5689};
// Runs in step with kExchanged: control 2044 at place 4 carries text 5. Text 4, the date, has no
// entry, so control 2043 stays empty.
constexpr int kTextIndex[8] = {0, 1, 2, 3, 5, 6, 7, 8};

} // namespace

IMPLEMENT_DYNAMIC(CProgheadPrompt, CDialog)

CProgheadPrompt::CProgheadPrompt(CMainFrame& frame, CWnd* parent) : CDialog(IDD, parent), m_frame(frame) {}

int CProgheadPrompt::Run()
{
    IProgramDocument& document = m_frame.m_services->document;
    CopyHeaderTextsTo(document, m_texts);
    m_texts[4].clear();
    m_serialReadOnly = !m_frame.m_run->engine.Context().headerPending;
    const int result = DoModal();
    if (result == IDOK) {
        // The date was emptied for the dialog and has no exchanged control; without this line
        // SaveHeaderTexts would store an empty date over the document's.
        m_texts[4] = document.HeaderTexts().InspectionDate();
        SaveHeaderTexts(document, m_texts);
    }
    return result;
}

BOOL CProgheadPrompt::OnInitDialog()
{
    // A Gage R&R study names who measures next and which trial of which part it is.
    if (CGageStudy::IsStudyInProgress(m_frame.m_files->GetProgramFileName())) {
        int trial = 0;
        int part = 0;
        CGageStudy::GetNextRun(m_texts[3], trial, part, false);
        m_texts[5] = Format("Trial %d of Part %d", trial, part);
    } else {
        // The texts a study's run left in the header do not describe this run.
        (void)CGageStudy::DropStudyTexts(m_texts[3], m_texts[5]);
    }
    // The base call fills the controls from m_texts and attaches m_serialEdit, so the study texts
    // must be settled before it and SetReadOnly may come only after it.
    CDialog::OnInitDialog();
    m_toolTips.Create(this);
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    const std::pair<UINT, UINT> tips[] = {{2039, 1176}, {2040, 1177}, {2041, 1178},
                                          {2042, 1179}, {2044, 1209}, {IDOK, 1210}};
    for (const auto& [control, text] : tips)
        m_toolTips.AddTool(GetDlgItem(control), text);

    if (m_serialReadOnly) {
        m_serialEdit.SetReadOnly(TRUE);
        GetDlgItem(kOperator)->SetFocus();
    } else {
        GetDlgItem(kSerialNumber)->SetFocus();
    }
    const int fixtures = GetProfileInt("SYSTEM SETTINGS", "Fixture Reporting", 0) == 1 ? SW_SHOW : SW_HIDE;
    // Hiding changes only the display: the three fixture edits still take part in DoDataExchange,
    // so OK returns their texts instead of losing them.
    for (UINT id : {kFixtureGroup, 5687u, 5688u, 5689u})
        GetDlgItem(id)->ShowWindow(fixtures);
    SetWindowText(Format(LoadString(10012).c_str(), ("Kalvex " + LoadString(1)).c_str()));
    return FALSE; // the focus is set
}

void CProgheadPrompt::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kSerialNumber, m_serialEdit);
    for (int i = 0; i < 8; ++i)
        DDX_Text(pDX, static_cast<int>(kExchanged[i]), m_texts[kTextIndex[i]]);
}

void CProgheadPrompt::OnCancel()
{
    // Run returns IDCANCEL and stores nothing, whether or not a new program follows.
    EndDialog(IDCANCEL);
    if (g_optionFlags.IsBitSet(optionbit::kFastAccessMenus))
        m_frame.m_files->NewProgram(kStartOrNew);
}
