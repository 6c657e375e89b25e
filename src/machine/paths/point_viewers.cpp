/*
 * Fills two trees, one from the hits of the program's features and one from the items of a motion
 * path, without changing either source. Opening a dialog reads the saved coordinate choice,
 * exchanges data so that the tree control is attached, and then fills the tree. A radio click
 * pulls the choices into the members and rebuilds the tree from scratch. Hits are held in machine
 * coordinates and motion points in their PCS, so the two viewers convert in opposite directions.
 */
#include "machine/paths/point_viewers.h"

#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";

std::string Coordinate(double value)
{
    // The space flag keeps a column for the sign: 1.5 prints as " 1.50000" and -2.25 as
    // "-2.25000".
    return Format("% .5f", value);
}

std::string Triple(const double p[3])
{
    return Coordinate(p[0]) + ", " + Coordinate(p[1]) + ", " + Coordinate(p[2]);
}

const CDialogTemplateRegistration kHitTemplate(CHitPointViewer::IDD, [] {
    using namespace dlg;
    using D = CHitPointViewer;
    return CDialogTemplate(D::IDD, "Data Point Viewer", Column{
        Tree(D::kTree).Size(420, 360),
        Row{Radio(D::kMcs, "MCS").Group(), Radio(D::kPcs, "PCS"), Stretch(), DefPush(IDOK, "OK"),
            Push(IDCANCEL, "Cancel")},
    });
});

const CDialogTemplateRegistration kMapTemplate(CMotionMapViewer::IDD, [] {
    using namespace dlg;
    using D = CMotionMapViewer;
    // Each Group() starts a radio group of its own, so picking Normal or Expand All leaves the
    // MCS/PCS choice alone. The exchange names a group by its first button.
    return CDialogTemplate(D::IDD, "Motion Map Viewer", Column{
        Tree(D::kTree).Size(420, 360),
        Row{Radio(D::kMcs, "MCS").Group(), Radio(D::kPcs, "PCS"), Space(20), Radio(D::kNormal, "Normal").Group(),
            Radio(D::kExpandAll, "Expand All"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

const char* PointLabel(int type)
{
    switch (type) {
    case CPmacPt::typeInterim: return "IP :";
    case CPmacPt::typeMeasured: return "MP :";
    case CPmacPt::typeStandOff: return "SO :";
    case CPmacPt::typeGeneral: return "GP :";
    default: return "?? :";
    }
}

} // namespace

// ---- Data Point Viewer --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHitPointViewer, CDialog)
    ON_BN_CLICKED(CHitPointViewer::kMcs, OnFrameClicked)
    ON_BN_CLICKED(CHitPointViewer::kPcs, OnFrameClicked)
END_MESSAGE_MAP()

CHitPointViewer::CHitPointViewer(const MainObject* program, CWnd* parent) : CDialog(IDD, parent), m_program(program) {}

BOOL CHitPointViewer::OnInitDialog()
{
    // Read before the base call, whose data exchange sets the radio buttons from it. A stored
    // value other than 1 counts as 0, which keeps the radio index in range.
    m_frame = GetProfileInt(kSystem, "Viewer", 0) == 1 ? 1 : 0;
    CDialog::OnInitDialog();
    FillTree();
    return TRUE;
}

void CHitPointViewer::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Radio(pDX, kMcs, m_frame);
}

void CHitPointViewer::OnFrameClicked()
{
    UpdateData(TRUE);
    FillTree();
}

void CHitPointViewer::FillTree()
{
    m_tree.DeleteAllItems();
    if (!m_program || !m_program->m_featureList)
        return;
    for (POSITION pos = m_program->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(m_program->m_featureList->GetNext(pos));
        if (!f || f->m_featureNumber < 1)
            continue;
        // A text shorter than two characters counts as no description, and the feature is left out
        // together with its hits.
        const std::string description = f->GetDescription(FeaturesOf(m_program), false, false, 0, false, false);
        if (description.size() < 2)
            continue;
        const HTREEITEM root = m_tree.AddRootItem(Format("  %d    %s", f->m_featureNumber, description.c_str()), 0);
        // A feature without a hit list still gets its root line, with no children under it.
        for (POSITION h = f->m_hitList ? f->m_hitList->GetHeadPosition() : nullptr; h;) {
            const auto* hit = dynamic_cast<const hit_tp*>(f->m_hitList->GetNext(h));
            if (!hit)
                continue;
            // Starts as the machine position, which is what MCS shows. For PCS it is overwritten
            // using the feature's own PCS number, not the one now in force.
            double p[3] = {hit->m_position[0], hit->m_position[1], hit->m_position[2]};
            if (m_frame == 1)
                MachineToPcs(p, hit->m_position, static_cast<short>(f->m_pcsNumber), true);
            m_tree.AddChildItem(root, Triple(p) + Format(", <%d>", static_cast<int>(hit->m_tag)), 0);
        }
    }
}

void CHitPointViewer::OnOK()
{
    // Brings the radio choice into m_frame before it is saved.
    UpdateData(TRUE);
    (void)WriteProfileInt(kSystem, "Viewer", m_frame);
    CDialog::OnOK();
}

// ---- Motion Map Viewer --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMotionMapViewer, CDialog)
    ON_BN_CLICKED(CMotionMapViewer::kMcs, OnChoiceClicked)
    ON_BN_CLICKED(CMotionMapViewer::kPcs, OnChoiceClicked)
    ON_BN_CLICKED(CMotionMapViewer::kNormal, OnChoiceClicked)
    ON_BN_CLICKED(CMotionMapViewer::kExpandAll, OnChoiceClicked)
END_MESSAGE_MAP()

CMotionMapViewer::CMotionMapViewer(const CPmacArray* path, CWnd* parent) : CDialog(IDD, parent), m_path(path) {}

BOOL CMotionMapViewer::OnInitDialog()
{
    m_frame = GetProfileInt(kSystem, "MMap Viewer", 0) == 1 ? 1 : 0;
    // The expand choice is not saved, so the viewer opens in Normal each time.
    m_view = 0;
    CDialog::OnInitDialog();
    FillTree();
    return TRUE;
}

void CMotionMapViewer::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Radio(pDX, kMcs, m_frame);
    DDX_Radio(pDX, kNormal, m_view);
}

void CMotionMapViewer::OnChoiceClicked()
{
    UpdateData(TRUE);
    FillTree();
}

void CMotionMapViewer::FillTree()
{
    m_tree.DeleteAllItems();
    if (!m_path)
        return;
    for (int i = 0; i < m_path->GetSize(); ++i) {
        const CObject* item = m_path->GetAt(i);
        // Stays null for an item that is neither a motion point nor an attribute. Such an item
        // gets no line, but i still counts it, so the item data remains the index in the path.
        HTREEITEM root = nullptr;
        if (const auto* point = dynamic_cast<const CPmacPt*>(item)) {
            root = m_tree.AddRootItem(PointLabel(point->GetType()), static_cast<DWORD>(i));
            // Motion points are held in their PCS, so here it is the MCS view that needs
            // converting, with the PCS number stored on the point.
            double p[3] = {point->m_position[0], point->m_position[1], point->m_position[2]};
            if (m_frame == 0)
                PcsToMachine(p, point->m_position, static_cast<short>(point->m_pcs), true);
            m_tree.AddChildItem(root, Triple(p), 0);
            m_tree.AddChildItem(root, Format("Probe No :%d, PCS No : %d", point->m_probe, point->m_pcs), 0);
        } else if (const auto* attributes = dynamic_cast<const CPmacAttrib*>(item)) {
            root = m_tree.AddRootItem("Motion Attribute", static_cast<DWORD>(i));
            m_tree.AddChildItem(root,
                                "OT: " + Coordinate(attributes->m_overTravel) + ", Speed: "
                                    + Coordinate(attributes->m_traverseSpeed) + ", Probe Speed: "
                                    + Coordinate(attributes->m_probeSpeed),
                                0);
            m_tree.AddChildItem(root, attributes->m_blend ? "Blending = Started" : "Blending Stopped", 0);
        }
        // Done after the children are added, since a tree item without children can't be expanded.
        if (root)
            m_tree.Expand(root, m_view == 1 ? TVE_EXPAND : TVE_COLLAPSE);
    }
}

void CMotionMapViewer::OnOK()
{
    UpdateData(TRUE);
    (void)WriteProfileInt(kSystem, "MMap Viewer", m_frame);
    CDialog::OnOK();
}
