/*
 * Lays out the dialog, moves text between its controls and m_text, and hands each button to the
 * vector-point area. One Field index reaches both a control, through kFieldIds, and its text.
 * Handlers pull the controls into the members first and then change state or call the area, which
 * works from those members. In the other direction ApplyMethodState writes the members back and
 * enables the controls that the method uses. m_loading is raised while the code itself changes
 * controls, and the handlers for the method radios and the upper tolerance return at once while it
 * is set.
 */
#include "vectorpoints/vector_dcc_point.h"

#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "vectorpoints/vector_point_commands.h"

#include <cstdlib>

namespace {

using D = CVectorDCCPoint;

// Takes the control id from the same table DoDataExchange uses, so a field's place in the layout
// cannot be paired with another field's text.
dlg::Item FieldEdit(D::Field f)
{
    return dlg::Edit(D::kFieldIds[f]).Width(90);
}

// Being a namespace-scope object, this registers the layout during static initialisation, before
// any dialog is created. The radio ids written out here must stay equal to kMethods, because
// OnMethod takes the clicked id as the method itself.
const CDialogTemplateRegistration kVectorDccPointTemplate(D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "Setup ~ Vector Point Defaults", Column{
        Static(D::kHelp).Size(460, 48),
        Row{
            Column{
                Group("XYZ Values", Grid{2, {Label("X:"), FieldEdit(D::kX), Label("Y:"), FieldEdit(D::kY),
                                             Label("Z:"), FieldEdit(D::kZ)}}),
                Group("IJK Values", Grid{2, {Label("I:"), FieldEdit(D::kI), Label("J:"), FieldEdit(D::kJ),
                                             Label("K:"), FieldEdit(D::kK)}}),
            },
            Column{
                Group("Step and Repeat", Grid{2, {Label("X :"), FieldEdit(D::kStepX), Label("Y :"), FieldEdit(D::kStepY),
                                                  Label("Z :"), FieldEdit(D::kStepZ), Label("Step Count:"),
                                                  FieldEdit(D::kStepCount), Space(0), Push(D::kClearSteps, "&Clear")}}),
                Group("Default DCC Settings", Grid{2, {Label("Stand Off Dist :"), FieldEdit(D::kStandOff),
                                                       Label("No Of Hits :"), FieldEdit(D::kHits), Label("Diameter :"),
                                                       FieldEdit(D::kDiameter)}}),
            },
            Column{
                Group(D::kToleranceGroup, "Tolerance Values",
                      Column{Grid{2, {Label("Upper Tol :"), FieldEdit(D::kUpper), Label("Lower Tol :"),
                                      FieldEdit(D::kLower), Label("Probe Dev :"), FieldEdit(D::kProbeDev)}},
                             Row{Push(D::kNormal, "&N"), Push(D::kParaxial, "&P")}}),
                Group("Method", Column{Radio(240, "No Data").Group(), Radio(241, "IJK"), Radio(242, "XYZ"),
                                       Radio(243, "IJK / XYZ"), Radio(244, "Import File"), Radio(938, "Use Cad Model")}),
            },
        },
        Group("Import Vector Point File",
              Column{Row{Edit(D::kFieldIds[D::kFileName]).Width(330), Push(D::kBrowse, "...")},
                     Row{Static(D::kLastFile).Width(330), Push(D::kReload, "Reload")},
                     Row{Label("Select Block ->"), Combo(D::kBlocks).Width(140), Progress(D::kProgress).Width(160),
                         Static(D::kBlockPoints).Width(40)}}),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel"), Push(D::kAutoRun, "&AutoRun")},
    });
});

constexpr char kInch = '"';

} // namespace

// The map below gives the radios two ranges because 240 to 244 run together and 938 stands apart;
// one range from 240 to 938 would also catch the N and P buttons, 246 and 270. Index 13 of
// kFieldIds is kUpper, so a change in the order of Field must be followed there.
IMPLEMENT_DYNAMIC(CVectorDCCPoint, CDialogDefault)

BEGIN_MESSAGE_MAP(CVectorDCCPoint, CDialogDefault)
    ON_CONTROL_RANGE(BN_CLICKED, CVectorDCCPoint::kMethods[0], CVectorDCCPoint::kMethods[4], OnMethod)
    ON_CONTROL_RANGE(BN_CLICKED, CVectorDCCPoint::kMethods[5], CVectorDCCPoint::kMethods[5], OnMethod)
    ON_BN_CLICKED(CVectorDCCPoint::kAutoRun, OnAutoRun)
    ON_BN_CLICKED(CVectorDCCPoint::kClearSteps, OnClearSteps)
    ON_BN_CLICKED(CVectorDCCPoint::kBrowse, OnBrowse)
    ON_BN_CLICKED(CVectorDCCPoint::kReload, OnReload)
    ON_BN_CLICKED(CVectorDCCPoint::kNormal, OnNormalMode)
    ON_BN_CLICKED(CVectorDCCPoint::kParaxial, OnParaxialMode)
    ON_CBN_SELCHANGE(CVectorDCCPoint::kBlocks, OnSelectBlock)
    ON_EN_CHANGE(CVectorDCCPoint::kFieldIds[13], OnChangeUpper)
END_MESSAGE_MAP()

CVectorDCCPoint::CVectorDCCPoint(VectorPointCommands& area, CWnd* parent) : CDialogDefault(IDD, parent), m_area(area) {}

BOOL CVectorDCCPoint::OnInitDialog()
{
    // Raised before the base class sets the controls up, so that filling in the upper tolerance
    // does not overwrite a lower tolerance that differs from its negation.
    m_loading = true;
    CDialogDefault::OnInitDialog();
    AddToolTips();
    ApplyMethodState();
    m_loading = false;
    return TRUE;
}

void CVectorDCCPoint::AddToolTips()
{
    const std::string diameter = g_formatFlags.IsBitSet(formatbit::kMetric)
                                     ? "Enter the diametric size of the search pattern (limit 6.35 - 12.7mm)"
                                     : std::string("Enter the diametric size of the search pattern (limit .25 - .5") +
                                           kInch + ")";
    const std::pair<UINT, std::string> tips[] = {
        {kFieldIds[kHits], "Enter the number of hits required ( limit 3-5 )."},
        {kFieldIds[kDiameter], diameter},
        {240, "Create a Vector Point with no known data."},
        {241, "Create a Vector Point when only the IJK is known."},
        {242, "Create a Vector Point when only the target XYZ is known."},
        {243, "Create a Vector Point when all data is known."},
        {244, "Import a set of IJK / XYZ Vector Points from a data set."},
        {kFieldIds[kI], "Enter the ' I ' component of the known IJK."},
        {kFieldIds[kJ], "Enter the ' J ' component of the known IJK."},
        {kFieldIds[kK], "Enter the ' K ' component of the known IJK."},
        {kFieldIds[kX], "Enter the ' X ' value of the target XYZ."},
        {kFieldIds[kY], "Enter the ' Y ' value of the target XYZ."},
        {kFieldIds[kZ], "Enter the ' Z ' value of the target XYZ."},
        {kNormal, "Sets Vector Point mode to establish normals on surface."},
        {kParaxial, "Sets Vector Point mode to Paraxial with current PCS."},
        {kFieldIds[kStepX], "Enter a value to 'Step' in the PCS X direction."},
        {kFieldIds[kStepY], "Enter a value to 'Step' in the PCS Y direction."},
        {kFieldIds[kStepZ], "Enter a value to 'Step' in the PCS Z direction."},
        {kFieldIds[kStepCount], "Enter the number of steps for this operation."},
        {kFieldIds[kStandOff], "Enter the Stand-Off distance used before and after a measurement pt."},
        {kBrowse, "Use the button to locate the data file for Vector Point import."},
        {kFieldIds[kFileName], "Enter the path and file name for the Vector Point data file."}};
    for (const auto& [control, text] : tips)
        if (CWnd* tool = GetDlgItem(control))
            m_toolTips.AddTool(tool, text);
}

// Runs in both directions: UpdateData(TRUE) fills the members, UpdateData(FALSE) the controls.
// Every field travels as plain text, so bad numbers pass through here and are refused later by the
// area's ReadDialog.
void CVectorDCCPoint::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    for (int f = 0; f < kFieldCount; ++f)
        DDX_Text(pDX, static_cast<int>(kFieldIds[f]), m_text[static_cast<size_t>(f)]);
    DDX_Text(pDX, static_cast<int>(kHelp), m_help);
    DDX_Text(pDX, static_cast<int>(kLastFile), m_lastFile);
}

void CVectorDCCPoint::ApplyMethodState()
{
    // Without a window there is nothing to enable or fill; the members keep their values for a
    // later call.
    if (!GetSafeHwnd())
        return;
    // The flag is lowered again at the end whatever it was on entry, so a caller that needs it for
    // longer has to raise it again.
    m_loading = true;
    CheckRadioButton(240, 938, m_method);
    const bool dcc = m_area.IsDcc();
    const bool fileOpen = m_area.IsFileOpen();
    // An imported file opens these fields only when it is loaded and the machine is DCC. With
    // method 244 and no file, X to K stay disabled and only the file controls are enabled.
    const bool xyz = m_method == 242 || m_method == 243 || (m_method == 244 && fileOpen && dcc);
    const bool ijk = m_method == 241 || m_method == 243 || (m_method == 244 && fileOpen && dcc);
    const bool step = m_method == 242 || m_method == 243;
    // The methods without a known normal: they need the stand-off, hit count and diameter of the
    // search.
    const bool search = m_method == 240 || m_method == 242;
    const auto enable = [&](Field f, bool on) {
        if (CWnd* w = GetDlgItem(static_cast<int>(kFieldIds[f])))
            w->EnableWindow(on);
    };
    for (Field f : {kX, kY, kZ})
        enable(f, xyz);
    for (Field f : {kI, kJ, kK})
        enable(f, ijk);
    for (Field f : {kStepX, kStepY, kStepZ, kStepCount})
        enable(f, step);
    for (Field f : {kStandOff, kHits, kDiameter})
        enable(f, search);
    enable(kFileName, m_method == 244);
    for (UINT id : {kBrowse, kReload, kBlocks})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(m_method == 244);
    // Hiding is separate from the enabling above: on a machine that is not DCC, AutoRun, the
    // search settings, the step count and the XYZ method disappear whatever the method is.
    for (UINT id : {kAutoRun, kFieldIds[kStandOff], kFieldIds[kHits], kFieldIds[kDiameter], kFieldIds[kStepCount], 242u})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->ShowWindow(dcc ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kToleranceGroup, m_paraxial ? "Paraxial" : "Normal");
    // Overwrites every text control from the members, so a handler that wants to keep what was
    // just typed must call UpdateData(TRUE) before it gets here.
    UpdateData(FALSE);
    m_loading = false;
}

// The base handler is not called, so OK does not close the window; the area decides what happens
// next.
void CVectorDCCPoint::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_area.OnDefaultsOk();
}

// Typed text is not read back, and the base handler is not called: the area hides the window
// itself.
void CVectorDCCPoint::OnCancel()
{
    m_area.OnDefaultsCancel();
}

void CVectorDCCPoint::OnMethod(UINT id)
{
    if (m_loading)
        return;
    // Typed text is taken first, since the area refills the controls. m_method must be set before
    // the call because OnMethodChosen reads it.
    UpdateData(TRUE);
    m_method = static_cast<int>(id);
    m_area.OnMethodChosen();
}

void CVectorDCCPoint::OnAutoRun()
{
    if (!UpdateData(TRUE))
        return;
    m_area.RunSelectedMethod();
}

void CVectorDCCPoint::OnClearSteps()
{
    UpdateData(TRUE);
    m_area.OnClearSteps();
}

void CVectorDCCPoint::OnBrowse()
{
    UpdateData(TRUE);
    m_area.OnBrowseFile();
}

void CVectorDCCPoint::OnReload()
{
    UpdateData(TRUE);
    m_area.OnReloadLastFile();
}

// The block is passed by its position in the list, counted from zero, not by its name.
void CVectorDCCPoint::OnSelectBlock()
{
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kBlocks))))
        m_area.OnSelectBlock(combo->GetCurSel());
}

void CVectorDCCPoint::OnNormalMode()
{
    // Saves the typed text from being replaced by older members in ApplyMethodState. The mode
    // stays in m_paraxial until the area's ReadDialog turns it into an evaluation.
    UpdateData(TRUE);
    m_paraxial = false;
    ApplyMethodState();
}

void CVectorDCCPoint::OnParaxialMode()
{
    UpdateData(TRUE);
    m_paraxial = true;
    ApplyMethodState();
}

void CVectorDCCPoint::OnChangeUpper()
{
    if (m_loading)
        return;
    // Reads this one control; the other members stay as last exchanged.
    m_text[kUpper] = GetDlgItemText(kFieldIds[kUpper]);
    // Only a number is mirrored: "0,002" is refused at OK, and a lower limit of 0 beside
    // it would read as taken.
    double upper = 0.0;
    if (!ParseWholeNumber(m_text[kUpper], upper))
        return;
    // Subtracting from 0.0 makes an upper limit of 0 give "0.000000", where negating it would give
    // "-0.000000". Typing "0.002" gives "-0.002000".
    m_text[kLower] = Format("%lf", 0.0 - upper);
    m_loading = true;
    // Writes the lower limit alone; a full UpdateData(FALSE) would also rewrite the edit the
    // operator is still typing in.
    SetDlgItemText(kFieldIds[kLower], m_text[kLower]);
    m_loading = false;
}
