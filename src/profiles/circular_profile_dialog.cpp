/*
 * Shows how far a circle's measured points stray from round as a magnified plot, and lets the user
 * tune, print or attach that view. OnInitDialog has Analyze fill m_analysis; after that the
 * handlers work on m_options and call Redraw, which leads to OnPaint and DrawArea, while PrintTo
 * hands the same two members to the print code. The super elevation can change by typing or
 * through the spin: m_spinUpdating keeps text written by the code from being taken for typing, and
 * m_typedValue tells the spin handler that the spin position is out of date. The free functions
 * carry the options to and from a step and the profile settings.
 */
#include "profiles/circular_profile_dialog.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/dc.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/printer_dc.h"
#include "platform/ui/spin_button_ctrl.h"
#include "profiles/plot_extents.h"
#include "profiles/profile_page_setup.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_print_dialog.h"
#include "results/report/report_printer_device.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The plot options a circular-profile step keeps in its offset word.
constexpr int kCenteredBit = 0;
// These positions are shared by WriteCircularStep and ReadCircularStep, so moving one changes the
// meaning of steps already written. Connect and tails alone, for example, give the bits 2 + 4 = 6.
constexpr int kConnectBit = 1;
constexpr int kTailsBit = 2;
constexpr int kEndPointsBit = 3;
constexpr int kShowFitBit = 4;

constexpr const char* kSection = "Circle Profile";

// The table cells must keep the order of their ids, because OnInitDialog fills them by arithmetic
// from kTableFirst. Seven columns make one row, and the last row has just a label and one value,
// so spaces fill the rest. The spin has no UDS_SETBUDDYINT style, which is why the handlers write
// the edit text themselves.
const CDialogTemplateRegistration kCircularProfileDialogTemplate(CCircularProfileDialog::IDD, [] {
    using namespace dlg;
    using D = CCircularProfileDialog;
    return CDialogTemplate(D::IDD, "Circular Profile", Column{
        Row{Label("Feature:"), Static(D::kFeatureText).Width(420).Stretch()},
        Row{
            Custom(D::kPlotArea, 420, 600),
            Column{
                Custom(D::kLegendArea, 200, 150),
                Group("Display Characteristics", Column{
                    Check(D::kCentered, "Ce&ntered"), Check(D::kConnect, "&Connect"), Check(D::kTails, "&Tail"),
                    Check(D::kEndPoints, "&End Point"), Check(D::kShowFit, "&Show Best Fit Dia."),
                    Check(D::kHeavy, "&Heavy Lines"),
                }),
                Row{Label("Super Elevation"), Edit(D::kSuperEdit).Width(60), Spin(D::kSpin, UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS)},
                Group("Min/Max Radial", Grid(2, {
                    Label("RMax"), Static(D::kRMax).Right().Width(90), Label("RBar"), Static(D::kRBar).Right(),
                    Label("RMin"), Static(D::kRMin).Right(), Label("Data Pts. OOT"), Static(D::kOot).Right(),
                })),
                Stretch(),
                Row{Push(D::kPrint, "&Print"), Push(D::kPageSetup, "Page &Setup")},
                Row{Push(D::kAttach, "&Attach Step"), Push(IDCANCEL, "&Close")},
            },
        },
        Grid(7, {
            Space(0), Label("Actual").Right(), Label("Dev. Tol.").Right(), Label("Dev. Nom.").Right(),
            Label("Nominal").Right(), Label("Plus Tol.").Right(), Label("Minus Tol.").Right(),
            Static(D::kTableFirst + 0).Width(80), Static(D::kTableFirst + 1).Right().Width(80),
            Static(D::kTableFirst + 2).Right().Width(80), Static(D::kTableFirst + 3).Right().Width(80),
            Static(D::kTableFirst + 4).Right().Width(80), Static(D::kTableFirst + 5).Right().Width(80),
            Static(D::kTableFirst + 6).Right().Width(80),
            Static(D::kTableFirst + 7), Static(D::kTableFirst + 8).Right(), Static(D::kTableFirst + 9).Right(),
            Static(D::kTableFirst + 10).Right(), Static(D::kTableFirst + 11).Right(),
            Static(D::kTableFirst + 12).Right(), Static(D::kTableFirst + 13).Right(),
            Static(D::kTableFirst + 14), Static(D::kTableFirst + 15).Right(), Static(D::kTableFirst + 16).Right(),
            Static(D::kTableFirst + 17).Right(), Static(D::kTableFirst + 18).Right(),
            Static(D::kTableFirst + 19).Right(), Static(D::kTableFirst + 20).Right(),
            Static(D::kTableFirst + 21), Static(D::kTableFirst + 22).Right(), Space(0), Space(0), Space(0),
            Space(0), Space(0),
        }),
    });
});

} // namespace

// Fills in the kind, the link to the feature and the plot options, but neither the step's own id
// nor its feature number; OnAttachStep adds those afterwards. The line weight is not stored in the
// step.
void WriteCircularStep(ent_tp& step, const CircularPlotOptions& o, const ent_tp& feature)
{
    step.m_kind = Kind::CircleProfileStep;
    step.m_formatFlags = g_formatFlags;
    step.m_pcsNumber = Pcs().Current();
    step.m_referenceNumber = static_cast<std::int32_t>(feature.GetId());
    // The step keeps its plot options in the low bits of its offset word.
    step.m_offsetFlags.Select(kCenteredBit, o.centered);
    step.m_offsetFlags.Select(kConnectBit, o.connect);
    step.m_offsetFlags.Select(kTailsBit, o.tails);
    step.m_offsetFlags.Select(kEndPointsBit, o.endPoints);
    step.m_offsetFlags.Select(kShowFitBit, o.showFit);
    // A step has no report offsets of its own: the first holds the super elevation.
    step.m_reportOffsets[0] = o.superElevation;
}

CircularPlotOptions ReadCircularStep(const ent_tp& step)
{
    // Starting from the settings supplies the line weight, which a step does not carry; the five
    // flags and the super elevation are then replaced by the step's own values.
    CircularPlotOptions o = ReadCircularSettings();
    o.centered = step.m_offsetFlags.IsBitSet(kCenteredBit);
    o.connect = step.m_offsetFlags.IsBitSet(kConnectBit);
    o.tails = step.m_offsetFlags.IsBitSet(kTailsBit);
    o.endPoints = step.m_offsetFlags.IsBitSet(kEndPointsBit);
    o.showFit = step.m_offsetFlags.IsBitSet(kShowFitBit);
    o.superElevation = step.m_reportOffsets[0];
    return o;
}

CircularPlotOptions ReadCircularSettings()
{
    CircularPlotOptions o;
    o.connect = GetProfileBool(kSection, "Connect", true);
    o.tails = GetProfileBool(kSection, "Tails", true);
    o.endPoints = GetProfileBool(kSection, "End pts", false);
    o.centered = GetProfileBool(kSection, "Centered", true);
    o.showFit = GetProfileBool(kSection, "Fit", true);
    // The line weight sits in a different section from the five flags and is written back by the
    // dialog's destructor, not by WriteCircularSettings. The super elevation is not a setting at
    // all and keeps its default here.
    o.lineWeight = GetProfileInt("Varnoq", "Line Weight", 0);
    return o;
}

void WriteCircularSettings(const CircularPlotOptions& o)
{
    (void)WriteProfileBool(kSection, "Connect", o.connect);
    (void)WriteProfileBool(kSection, "Tails", o.tails);
    (void)WriteProfileBool(kSection, "End pts", o.endPoints);
    (void)WriteProfileBool(kSection, "Centered", o.centered);
    (void)WriteProfileBool(kSection, "Fit", o.showFit);
}

IMPLEMENT_DYNAMIC(CCircularProfileDialog, CDialogDefault)

BEGIN_MESSAGE_MAP(CCircularProfileDialog, CDialogDefault)
    ON_WM_PAINT()
    ON_BN_CLICKED(CCircularProfileDialog::kCentered, OnDisplayOption)
    ON_BN_CLICKED(CCircularProfileDialog::kConnect, OnDisplayOption)
    ON_BN_CLICKED(CCircularProfileDialog::kTails, OnDisplayOption)
    ON_BN_CLICKED(CCircularProfileDialog::kEndPoints, OnDisplayOption)
    ON_BN_CLICKED(CCircularProfileDialog::kShowFit, OnDisplayOption)
    ON_BN_CLICKED(CCircularProfileDialog::kHeavy, OnHeavyLines)
    ON_BN_CLICKED(CCircularProfileDialog::kPrint, OnPrint)
    ON_BN_CLICKED(CCircularProfileDialog::kPageSetup, OnPageSetup)
    ON_BN_CLICKED(CCircularProfileDialog::kAttach, OnAttachStep)
    ON_EN_CHANGE(CCircularProfileDialog::kSuperEdit, OnSuperElevationChange)
    ON_NOTIFY(UDN_DELTAPOS, CCircularProfileDialog::kSpin, OnSpinDelta)
END_MESSAGE_MAP()

CCircularProfileDialog::CCircularProfileDialog(IProgramDocument& document, IMainWindowService& window,
                                               ent_tp* feature, CWnd* parent)
    : CDialogDefault(IDD, parent), m_feature(feature), m_document(document), m_window(window)
{
    // Read before the window exists, so that Analyze can still override the centered option and
    // OnInitDialog can set the check boxes from the result.
    m_options = ReadCircularSettings();
}

CCircularProfileDialog::~CCircularProfileDialog()
{
    // Saved on destruction, so the line weight is kept however the dialog ended, whereas the other
    // options are saved in OnCancel.
    WriteProfileInt("Varnoq", "Line Weight", m_options.lineWeight);
}

bool CCircularProfileDialog::Analyze()
{
    if (!AnalyzeCircularFeature(m_feature, m_analysis))
        return false;
    // Without a nominal centre the centered view is forced, whatever the settings said;
    // OnInitDialog also disables the check box so that the user cannot switch it off.
    if (!m_analysis.hasNominalCentre)
        m_options.centered = true;
    return true;
}

// The order matters: Analyze comes first because it can change m_options.centered and supplies the
// texts, and ChooseSuperElevation comes late because it needs the laid-out plot area. When the
// analysis fails, EndDialog closes the dialog without going through OnCancel, so the display
// options are not written.
BOOL CCircularProfileDialog::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    if (!Analyze()) {
        AfxMessageBox("Warning! There are no features compatible with your request!", MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetDlgItemText(kFeatureText, m_analysis.description);
    CheckDlgButton(kCentered, m_options.centered ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kConnect, m_options.connect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kTails, m_options.tails ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kEndPoints, m_options.endPoints ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kShowFit, m_options.showFit ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kHeavy, m_options.lineWeight ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* centered = GetDlgItem(kCentered))
        centered->EnableWindow(m_analysis.hasNominalCentre);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin)))
        spin->SetBuddy(GetDlgItem(kSuperEdit));
    // Each row takes seven ids, the label first. Row 1, column 2 lands on 2600 + 7 + 2 + 1 = 2610.
    // The fourth row gets only its label here, at 2621, because the table has values for three
    // rows; its single value, the circularity, follows at kTableFirst + 22.
    for (int r = 0; r < 4; ++r) {
        SetDlgItemText(kTableFirst + static_cast<UINT>(7 * r), m_analysis.rowLabels[r]);
        for (int c = 0; c < 6 && r < 3; ++c)
            SetDlgItemText(kTableFirst + static_cast<UINT>(7 * r + c + 1), m_analysis.table[r][c]);
    }
    SetDlgItemText(kTableFirst + 22, m_analysis.circularity);
    CRect plot;
    if (CWnd* area = GetDlgItem(kPlotArea))
        area->GetClientRect(&plot);
    // The 8 pixels match the border DrawArea leaves around the plot. Half the side of the squared
    // area is the room the automatic super elevation is worked out for.
    ChooseSuperElevation(CIntRect(0, plot.Height() - 8, plot.Width() - 8, 0).Squared(true).Width() / 2);
    ShowRadialStats();
    return TRUE;
}

// Sets the upper limit and, unless the options came from a step, the starting value. With a size
// tolerance both come from the geometry and the tolerances; without one there is nothing to scale
// against, so the value is 10 and the limit 500.
void CCircularProfileDialog::ChooseSuperElevation(int half)
{
    const CircularGeometry& g = m_analysis.geometry;
    double automatic = 10.0;
    if (g.hasSizeTol) {
        automatic = InitialSuperElevation(half, g, m_analysis.plusTol, m_analysis.minusTol, m_analysis.data.points);
        m_maxSuperElevation = MaxSuperElevation(g.nominalRadius, m_analysis.minusTol);
    } else {
        m_maxSuperElevation = 500;
    }
    // A step brings its own super elevation, which the automatic one must not replace. The limit
    // above is still computed for it.
    if (!m_runStep)
        m_options.superElevation = automatic;
    m_firstDrawing = false;
    // The value and the limit are already set at this point, so the function also serves a dialog
    // object that has no window; only the controls are skipped.
    if (!GetSafeHwnd())
        return;
    // The spin counts tens and never writes its position into the edit, which shows the
    // super elevation itself.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin))) {
        // Position and range are in tens, with the remainder cut off: a limit of 237 gives the
        // range 0 to 23, and a value of 85 gives position 8.
        spin->SetRange32(0, static_cast<int>(m_maxSuperElevation) / 10);
        spin->SetPos(static_cast<int>(m_options.superElevation) / 10);
    }
    const std::string text = Format("%d", static_cast<int>(m_options.superElevation));
    if (GetDlgItemText(kSuperEdit) != text) {
        // Setting the text raises EN_CHANGE, and the flag makes OnSuperElevationChange ignore it.
        // It is cleared again after the write, so that a leftover flag cannot swallow the user's
        // next keystroke.
        m_spinUpdating = true;
        SetDlgItemText(kSuperEdit, text);
    }
    m_spinUpdating = false;
}

void CCircularProfileDialog::ShowRadialStats()
{
    // The statistics depend on the centre in use, so this has to run again whenever the centered
    // option changes.
    const RadialStats& s = ChosenStats(m_analysis, m_options.centered);
    const int p = m_analysis.precision;
    SetDlgItemText(kRMax, Format("%.*lf", p, s.rMax));
    SetDlgItemText(kRBar, Format("%.*lf", p, s.rBar));
    SetDlgItemText(kRMin, Format("%.*lf", p, s.rMin));
}

void CCircularProfileDialog::Redraw()
{
    // A rejected entry leaves the super elevation at zero; it is raised to 1 here so that a redraw
    // always has a positive scale.
    if (m_options.superElevation <= 0)
        m_options.superElevation = 1.0;
    if (GetSafeHwnd()) {
        // UpdateWindow sends the paint message at once instead of waiting for the queue to empty,
        // so the plot keeps up while the spin is held down.
        Invalidate();
        UpdateWindow();
    }
}

// Serves all five display check boxes: each click reads every one of them again, so it does not
// matter which was pressed. Heavy lines has its own handler because it is kept as a number.
void CCircularProfileDialog::OnDisplayOption()
{
    m_options.centered = IsDlgButtonChecked(kCentered) != 0;
    m_options.connect = IsDlgButtonChecked(kConnect) != 0;
    m_options.tails = IsDlgButtonChecked(kTails) != 0;
    m_options.endPoints = IsDlgButtonChecked(kEndPoints) != 0;
    m_options.showFit = IsDlgButtonChecked(kShowFit) != 0;
    ShowRadialStats();
    Redraw();
}

void CCircularProfileDialog::OnHeavyLines()
{
    // Any non-zero weight counts as heavy and turns to 0, so a stored 3 goes to 0 and then to 1.
    // The check box is set from the number to keep the two in step.
    m_options.lineWeight = m_options.lineWeight ? 0 : 1;
    CheckDlgButton(kHeavy, m_options.lineWeight ? BST_CHECKED : BST_UNCHECKED);
    Redraw();
}

void CCircularProfileDialog::OnSuperElevationChange()
{
    // The flag is used up by one notification: the change came from the code, and m_options
    // already holds the value that belongs to it.
    if (m_spinUpdating) {
        m_spinUpdating = false;
        return;
    }
    // "1,5" or "2x" is no value at all, never the number it starts with.
    double typed = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(kSuperEdit), typed))
        typed = 0.0;
    m_options.superElevation = typed;
    if (typed < 1)
        return; // the plot stays empty until a valid value is typed
    // A value above the limit is replaced in the edit as well: with a limit of 500, typing 900
    // leaves 500 in both places. Writing the text calls this handler again from inside itself, and
    // the flag set just before makes that inner call return at once.
    if (typed > m_maxSuperElevation) {
        m_options.superElevation = m_maxSuperElevation;
        m_spinUpdating = true;
        SetDlgItemText(kSuperEdit, Format("%d", static_cast<int>(m_maxSuperElevation)));
    }
    // The spin position still belongs to the earlier value, so OnSpinDelta must start from the
    // typed number at the next click.
    m_typedValue = true;
    Redraw();
}

// Handles UDN_DELTAPOS, which arrives before the spin moves; a result of 1 refuses the move and 0
// lets it happen. After typing, the step starts from the typed value and this code sets the
// position itself; otherwise the proposed position times ten is the new value.
void CCircularProfileDialog::OnSpinDelta(NMHDR* header, LRESULT* result)
{
    const auto* step = reinterpret_cast<NMUPDOWN*>(header);
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin));
    int lower = 0, upper = 0;
    if (spin)
        spin->GetRange32(lower, upper);
    const int p = step->iPos + step->iDelta;
    *result = 0;
    // The range test applies only while position and value agree. After typing, the old position
    // says nothing about the value, which is limited further down instead.
    if (!m_typedValue && (p < lower || p > upper)) {
        *result = 1;
        return;
    }
    m_spinUpdating = true;
    if (m_typedValue) {
        const double value = m_options.superElevation;
        // Moving by 5 before rounding brings the value to a ten in the direction of the click:
        // from 137, an upward click rounds 142 and a downward click rounds 132.
        double next = RoundToTen(static_cast<int>(step->iDelta < 1 ? value - 5 : value + 5));
        if (next > m_maxSuperElevation)
            next = m_maxSuperElevation;
        // The lower limit is applied last, so the result is at least 1 even if the maximum is
        // smaller.
        if (next < 1)
            next = 1.0;
        m_options.superElevation = next;
        // Brings the position back in line with the value, so that the next click can take the
        // ordinary path below.
        if (spin)
            spin->SetPos(static_cast<int>(next) / 10);
        SetDlgItemText(kSuperEdit, Format("%d", static_cast<int>(next)));
        m_typedValue = false;
        *result = 1; // the spin's own step would overwrite the rounded value
    } else {
        // Position 0 stands for 1, since a super elevation of 0 would leave nothing to draw;
        // position 7 gives 70.
        m_options.superElevation = p == 0 ? 1.0 : 10.0 * p;
        SetDlgItemText(kSuperEdit, Format("%d", static_cast<int>(m_options.superElevation)));
    }
    m_spinUpdating = false;
    Redraw();
}

// Draws straight into the client area of a child control, either the legend or the plot. The
// background is filled before the mapping mode changes, because the client rectangle is in pixels;
// the size is converted after it, because the conversion depends on the mode.
void CCircularProfileDialog::DrawArea(UINT id, bool legend)
{
    CWnd* area = GetDlgItem(id);
    if (!area)
        return;
    CRect client;
    area->GetClientRect(&client);
    CClientDC dc(area);
    dc.FillSolidRect(client, legend ? RGB(240, 240, 240) : RGB(255, 255, 255));
    dc.SetMapMode(MM_LOENGLISH);
    CSize size(client.Width() - 8, client.Height() - (legend ? 2 : 8));
    dc.DPtoLP(&size);
    if (legend) {
        // In MM_LOENGLISH y grows upwards, in hundredths of an inch, so the origin goes near the
        // bottom left corner and the drawing code can work with positive coordinates. The extents
        // are passed as absolute values for the same reason.
        dc.SetViewportOrg(4, client.Height() - 2);
        DrawCircularLegend(dc, true, m_options.lineWeight, std::abs(size.cx), std::abs(size.cy));
        return;
    }
    dc.SetViewportOrg(4, client.Height() - 4);
    m_outOfTolCount = DrawCircularPlot(dc, m_analysis, m_options, true, std::abs(size.cx), std::abs(size.cy));
    // Below 1 there is no valid plot to count from, so the number shown is left as it was.
    if (m_options.superElevation >= 1)
        SetDlgItemText(kOot, Format("%d", m_outOfTolCount));
}

void CCircularProfileDialog::OnPaint()
{
    // Needed even when nothing is drawn: constructing it validates the update region, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    if (m_analysis.data.points.empty())
        return;
    DrawArea(kPlotArea, false);
    DrawArea(kLegendArea, true);
}

// The Close button has the id IDCANCEL, so this is the normal way out and not a discarding of
// changes. The options are saved before the base class closes the dialog.
void CCircularProfileDialog::OnCancel()
{
    WriteCircularSettings(m_options);
    CDialogDefault::OnCancel();
}

bool CCircularProfileDialog::PrintTo(IReportDevice& device)
{
    return PrintCircularProfile(device, m_analysis, m_options, m_margins, m_lastError);
}

void CCircularProfileDialog::OnPageSetup()
{
    CProfilePageSetup dialog(m_margins, this);
    (void)dialog.DoModal();
}

void CCircularProfileDialog::OnPrint()
{
    // The edit can hold text that is not a number, so it is checked before anything is printed
    // from the options.
    if (!CheckNumberTexts(this, {kSuperEdit}))
        return;
    const std::vector<std::string> printers = GetPrinterNames();
    // The proposed PDF goes into the home directory, or into the current directory when HOME is
    // not set.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    CReportPrintDialog dialog(home + "/Circularity Profile.pdf", printers, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The choice between printer and PDF ends here; PrintTo sees only the device interface, so
    // both outputs get the same page.
    std::unique_ptr<IReportDevice> device;
    if (dialog.ToPrinter())
        device = std::make_unique<ReportPrinterDevice>(dialog.GetPrinter(), dialog.m_copies);
    else
        device = std::make_unique<ReportPdfDevice>(dialog.m_path);
    if (!PrintTo(*device))
        AfxMessageBox("The circular profile was not printed.\n" + m_lastError, MB_OK | MB_ICONEXCLAMATION);
}

// Stores the current view as a new step of the feature. The id and feature number are taken from
// the store before AddFeature, so the step is complete when it is handed over.
void CCircularProfileDialog::OnAttachStep()
{
    if (!m_feature || !CheckNumberTexts(this, {kSuperEdit}))
        return;
    FeatureStore& store = m_document.GetStore();
    auto* step = new ent_tp;
    WriteCircularStep(*step, m_options, *m_feature);
    store.AssignFeatureId(*step);
    step->m_featureNumber = store.TakeNextFeatureNumber();
    // From here on the pointer returned by the store is used, not the one passed in, and the
    // result is shown only if the store returned one.
    if (ent_tp* stored = store.AddFeature(step))
        m_window.ShowFeatureResult(stored);
    Redraw();
}
