/*
 * Runs two dialogs over the PCS table: one groups the program's features by PCS, filters the
 * graphic window, changes the current PCS and merges clouds, the other previews the axes for the
 * joystick. Two numbers for a PCS must be kept apart: the serial, which the operator sees and the
 * list and tree roots store, and the table entry, which features and program steps store. SerialOf
 * and EntryOfSerial convert between them. The handlers work from the item data that OnInitDialog
 * and FillTree attach. The view filter and master stay in public members for the caller to read
 * after closing.
 */
#include "geometry/coordsys/pcs_layer.h"

#include "geometry/coordsys/pcs_host.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

namespace {

constexpr const char* kPlacementKey = "PCSLayers";
// Serves both as the command code of the step and as the string id of its text, so the two must
// stay equal.
constexpr int kPcsNowUsed = 1213;
constexpr unsigned kVectorPrompt = 29;

const CDialogTemplateRegistration kLayerTemplate(CPcsLayer::IDD, [] {
    using namespace dlg;
    using D = CPcsLayer;
    return CDialogTemplate(D::IDD, "Graphic View PCS Layers", Column{
        Label("Choose a PCS to View exclusively in the Graphic Display. "),
        Row{Combo(D::kLayers).Width(140), Push(D::kShow, "Show"), Stretch()},
        Tree(D::kTree).Size(360, 300),
        Check(D::kCloudsOnly, "Show Only PCSs with Data Clouds"),
        Group("Merge Data Clouds", Column{
            Row{Label("Master PCS:"), Static(D::kMaster).Width(60), Push(D::kSetMaster, "Set Master"), Stretch()},
            Row{Label("Source:"), Static(D::kSource).Width(80), Push(D::kMerge, "Merge"), Stretch()},
            Check(D::kMergeIntoOne, "Merge into One Rec."),
        }),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

const CDialogTemplateRegistration kVectorTemplate(CPcsVectorDlg::IDD, [] {
    using namespace dlg;
    using D = CPcsVectorDlg;
    // Takes three consecutive control ids. Called with offsets 0, 3 and 6 it covers the nine ids
    // that the data exchange and OnNumberChange reach by adding 0 to 8.
    auto row = [](UINT first) {
        return Row{Label("Normal X:"), Static(first).Width(80), Label("Y:"), Static(first + 1).Width(80),
                   Label("Z:"), Static(first + 2).Width(80)};
    };
    return CDialogTemplate(D::IDD, "Joystick PCS Vectoring", Column{
        Static(D::kPrompt).Width(320),
        Row{Edit(D::kNumber).Width(60), Static(D::kRange).Width(80), Stretch()},
        Group("PCS Vectors", Column{
            row(D::kFirstAxisText),
            row(D::kFirstAxisText + 3),
            row(D::kFirstAxisText + 6),
        }),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

bool IsCloud(const ent_tp& f)
{
    return f.m_kind == Kind::Line && f.m_subtype == subtype::kScannedPolyline;
}

// m_pcsNumber is a table index, not a serial. An index outside the table yields -1, the serial of
// an unused entry, so such a feature falls under no root of the tree.
int SerialOf(const ent_tp& f)
{
    const int e = f.m_pcsNumber;
    return e >= 0 && e < kPcsTableSize ? Pcs().Entry(e).m_serial : -1;
}

} // namespace

bool JoystickRowsForSerial(int serial, double rows[9])
{
    if (serial == 0) {
        // Indices 0, 4 and 8 are the diagonal of the row-by-row 3 x 3 matrix.
        for (int i = 0; i < 9; ++i)
            rows[i] = i % 4 == 0 ? 1.0 : 0.0;
        return true;
    }
    const int e = Pcs().EntryOfSerial(serial);
    if (e < 0)
        return false;
    // The flat index splits into axis and component: i = 5 reads m_axes[1][2]. When the serial is
    // unknown the function has already returned and rows is untouched.
    for (int i = 0; i < 9; ++i)
        rows[i] = Pcs().Entry(e).m_axes[i / 3][i % 3];
    return true;
}

// ---- PCS Layers ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPcsLayer, CDialogDefault)
    ON_WM_DESTROY()
    ON_BN_CLICKED(CPcsLayer::kShow, OnShow)
    ON_BN_CLICKED(CPcsLayer::kSetMaster, OnSetMaster)
    ON_BN_CLICKED(CPcsLayer::kMerge, OnMerge)
    ON_BN_CLICKED(CPcsLayer::kCloudsOnly, OnCloudsOnly)
END_MESSAGE_MAP()

CPcsLayer::CPcsLayer(IPcsHost& host, IProgramDocument& document, IMainWindowService& window, IStatusLine& status,
                     IMeasuredCommand& measured, int viewFilter, int master, CWnd* parent)
    : CDialogDefault(IDD, parent), m_master(master), m_viewFilter(viewFilter), m_host(host), m_document(document),
      m_window(window), m_status(status), m_measured(measured)
{
}

BOOL CPcsLayer::OnInitDialog()
{
    // Must come first: the data exchange it runs binds m_tree to its control, and FillTree needs
    // that.
    CDialogDefault::OnInitDialog();
    if (auto* layers = dynamic_cast<CComboBox*>(GetDlgItem(kLayers))) {
        layers->ResetContent();
        layers->SetItemData(layers->AddString("< All >"), static_cast<DWORD_PTR>(-1));
        // Serials are listed without gaps, so the list position is the serial plus one. The
        // initial selection relies on this: filter -1 selects "< All >" at 0, and filter 1 selects
        // position 2.
        for (int i = 0; i <= Pcs().Serial(); ++i)
            layers->SetItemData(layers->AddString(i == 0 ? std::string("MCS") : Format("%d", i)),
                                static_cast<DWORD_PTR>(i));
        layers->SetCurSel(m_viewFilter + 1);
    }
    FillTree();
    SetDlgItemText(kMaster, Format("%d", m_master));
    m_host.RestorePlacement(*this, kPlacementKey);
    return TRUE;
}

void CPcsLayer::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Check(pDX, kCloudsOnly, m_cloudsOnly);
    DDX_Check(pDX, kMergeIntoOne, m_mergeIntoOne);
    DDX_Text(pDX, kSource, m_sourceText);
}

int CPcsLayer::ChosenLayer() const
{
    const auto* layers = dynamic_cast<const CComboBox*>(GetDlgItem(kLayers));
    const int index = layers ? layers->GetCurSel() : -1;
    // Item data is unsigned, so the cast through a signed type of the same width brings back the
    // -1 of "< All >". A missing control or an empty selection also gives -1, which shows
    // everything.
    return index < 0 ? -1 : static_cast<int>(static_cast<std::intptr_t>(layers->GetItemData(index)));
}

void CPcsLayer::FillTree()
{
    m_tree.DeleteAllItems();
    const MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList)
        return;
    for (int i = 0; i <= Pcs().Max() && i < kPcsTableSize; ++i) {
        const int serial = Pcs().Entry(i).m_serial;
        // Serial -1 marks an entry that is not a part system. Serial 0 is accepted just for entry
        // 0, so the machine gets a single root.
        if (serial == -1 || (serial == 0 && i != 0))
            continue;
        std::vector<const ent_tp*> features;
        int clouds = 0;
        // GetNext advances pos, so the skips below cannot stall the loop.
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (!f || f->m_featureNumber < 1 || SerialOf(*f) != serial)
                continue;
            features.push_back(f);
            clouds += IsCloud(*f) ? 1 : 0;
        }
        // The filter works on whole PCSs: one that holds a cloud still lists its other features
        // too.
        if (clouds == 0 && m_cloudsOnly)
            continue;
        // A root's item data is a PCS serial while a child's is a feature id. The two can have the
        // same value, so a handler has to look at the item's level to know which one it holds.
        const HTREEITEM root =
            m_tree.AddRootItem(Format("PCS # %d - (%d)", serial, static_cast<int>(features.size())), static_cast<DWORD>(serial));
        for (const ent_tp* f : features)
            m_tree.AddChildItem(root, f->GetDescription(FeaturesOf(program), false, false, 0, false, false), f->GetId());
    }
}

void CPcsLayer::OnOK()
{
    // Read before the base call closes the dialog. The choice is just stored here; applying it to
    // the graphic window is up to the caller.
    m_viewFilter = ChosenLayer();
    CDialogDefault::OnOK();
}

// Runs on OK and Cancel alike. The position is saved first, while the window still exists.
void CPcsLayer::OnDestroy()
{
    m_host.SavePlacement(*this, kPlacementKey);
    m_window.RebuildResultList(true);
    CDialogDefault::OnDestroy();
}

void CPcsLayer::OnShow()
{
    // The filter is kept in the member as well, so it still holds the shown layer if the dialog is
    // then cancelled.
    m_viewFilter = ChosenLayer();
    m_host.ShowPcsLayer(m_viewFilter);
}

void CPcsLayer::OnCloudsOnly()
{
    // FillTree reads m_cloudsOnly, which does not change until the check box is read back.
    UpdateData(TRUE);
    FillTree();
}

void CPcsLayer::OnSetMaster()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return;
    const int serial = static_cast<int>(m_tree.GetItemData(selected));
    // Choosing the master again adds no second step to the program.
    if (serial == m_master)
        return;
    const int entry = Pcs().EntryOfSerial(serial);
    if (entry < 0)
        return;
    m_master = serial;
    // The PCS is switched before the step is added and the window redrawn, so both follow the new
    // system.
    m_document.EditPcs().Use(entry);
    m_measured.SetCommand(kPcsNowUsed);
    // The step's value is the table entry, while its text names the serial.
    ent_tp* step = m_document.AddProgramStep(kPcsNowUsed, entry, Format(LoadString(kPcsNowUsed).c_str(), serial));
    m_host.ShowStep(step);
    m_host.RedrawAndZoom();
    m_status.SetStatusText(std::string());
    SetDlgItemText(kMaster, Format("%d", m_master));
}

void CPcsLayer::OnMerge()
{
    // Brings in the state of "Merge into One Rec.", which is tested below.
    UpdateData(TRUE);
    m_mergeSource = 0;
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return;
    // A root's data is a serial; taken as a feature id it could find an unrelated feature.
    if (!m_tree.GetParentItem(selected)) {
        AfxMessageBox("Can not select a Parent\nPlease choose a feature", MB_ICONEXCLAMATION);
        SetDlgItemText(kSource, std::string());
        return;
    }
    m_mergeSource = static_cast<int>(m_tree.GetItemData(selected));
    SetDlgItemText(kSource, Format("%d", m_mergeSource));
    MainObject* program = m_document.GetProgram();
    ent_tp* source = program ? program->FindById(static_cast<std::uint32_t>(m_mergeSource)) : nullptr;
    if (!source)
        return;
    ent_tp* target = nullptr;
    if (m_mergeIntoOne) {
        // Merged points only belong in a scanned cloud, never in whatever feature is last.
        target = program->m_featureList && !program->m_featureList->IsEmpty()
                     ? dynamic_cast<ent_tp*>(program->m_featureList->GetTail())
                     : nullptr;
        // The source is refused as its own target because the copy would append to the very list
        // it is reading.
        if (!target || !IsCloud(*target) || target == source) {
            AfxMessageBox("The last feature is not a data cloud of its own to merge into.\n"
                          "Merge without \"Merge into One Rec.\" to start a new cloud.",
                          MB_ICONEXCLAMATION);
            return;
        }
    } else {
        target = m_host.CreateScanCloud();
        if (!target)
            return;
    }
    // Hits keep their PCS coordinates rather than their machine position: a hit at (0, -1, 0) in
    // the source's PCS goes to (0, -1, 0) in the current one.
    CopyHitsToPcs(target, source->m_hitList, static_cast<short>(source->m_pcsNumber), Pcs().Current());
    // Counted from the list rather than added up, so it covers hits the target already had: 3 plus
    // 3 merged gives 6.
    target->m_hitCount = static_cast<std::int16_t>(target->m_hitList ? target->m_hitList->GetCount() : 0);
    if (!target->m_attributes)
        target->m_attributes = new CDataArray;
    target->m_attributes->SetScalar(kMergeSourceAttribute, static_cast<double>(m_mergeSource));
    m_window.RedrawGraphics();
    // Shows the new cloud and feature counts. Rebuilding the tree drops the selection, so another
    // merge needs a new choice.
    FillTree();
}

// ---- Joystick PCS vectoring ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPcsVectorDlg, CDialog)
    ON_EN_CHANGE(CPcsVectorDlg::kNumber, OnNumberChange)
END_MESSAGE_MAP()

CPcsVectorDlg::CPcsVectorDlg(int number, int highestSerial, CWnd* parent)
    : CDialog(IDD, parent), m_number(number), m_highestSerial(highestSerial)
{
}

BOOL CPcsVectorDlg::OnInitDialog()
{
    m_rangeText = Format("<0..%d>", m_highestSerial);
    // The texts are prepared before the base call, whose data exchange then puts them into the
    // controls.
    FillAxisTexts();
    CDialog::OnInitDialog();
    SetDlgItemText(kPrompt, LoadString(kVectorPrompt));
    return TRUE;
}

void CPcsVectorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNumber, m_number);
    // Must directly follow the exchange of m_number, since a failed check returns the focus to the
    // control exchanged last.
    DDV_MinMaxInt(pDX, m_number, 0, m_highestSerial);
    for (int i = 0; i < 9; ++i)
        DDX_Text(pDX, static_cast<int>(kFirstAxisText) + i, m_axisText[i]);
    DDX_Text(pDX, kRange, m_rangeText);
}

void CPcsVectorDlg::FillAxisTexts()
{
    if (m_number == 0) {
        // The machine's texts are fixed, so they ignore the display precision that the other
        // systems follow.
        for (int i = 0; i < 9; ++i)
            m_axisText[i] = i % 4 == 0 ? "1.0" : "0.0";
        return;
    }
    const int e = Pcs().EntryOfSerial(m_number);
    // The texts of the last known PCS stay when no entry carries the number.
    if (e < 0)
        return;
    for (int i = 0; i < 9; ++i)
        m_axisText[i] = FormatValue(Pcs().Entry(e).m_axes[i / 3][i % 3], g_globalData.Display().Precision());
}

void CPcsVectorDlg::OnNumberChange()
{
    // A number being typed may not be whole yet: the texts follow once it reads.
    const std::string text = GetDlgItemText(kNumber);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: strtol reads nothing from it and stops at the terminator,
    // just as it does after a whole number. "1x" is turned away by the second test.
    if (text.empty() || *end != '\0')
        return;
    m_number = static_cast<int>(number);
    FillAxisTexts();
    // The texts are set one by one instead of through a full data exchange, which would rewrite
    // the number field while the operator is typing in it.
    for (int i = 0; i < 9; ++i)
        SetDlgItemText(kFirstAxisText + static_cast<UINT>(i), m_axisText[i]);
}
