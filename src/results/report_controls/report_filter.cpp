/*
 * Runs the dialog that chooses which feature classes are shown. Opening copies the low sixteen
 * bits of the global filter word into m_bits, and data exchange carries them to and from the check
 * boxes. Select All and Clear All touch only m_bits and the boxes; the global word changes on OK
 * alone, so Cancel needs no undo.
 */
#include "results/report_controls/report_filter.h"

#include "model/global_data.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kReportFilterTemplate(CReportFilter::IDD, [] {
    using namespace dlg;
    using D = CReportFilter;
    // The index into kBox is the bit number, not the place on screen: Coordinate Systems heads the
    // second column but is bit 14.
    return CDialogTemplate(D::IDD, "Report Filter", Column{
        Group("Select Features", Row{
            Column{Check(D::kBox[0], "Points"), Check(D::kBox[1], "Lines"), Check(D::kBox[2], "Circles"),
                   Check(D::kBox[3], "Planes"), Check(D::kBox[4], "Cylinders"), Check(D::kBox[5], "Spheres"),
                   Check(D::kBox[6], "Cones"), Check(D::kBox[7], "Fit Features")},
            Column{Check(D::kBox[14], "Coordinate Systems"), Check(D::kBox[8], "Distances"),
                   Check(D::kBox[9], "Angles"), Check(D::kBox[10], "Bisects"), Check(D::kBox[11], "Intersects"),
                   Check(D::kBox[12], "PolyLines"), Check(D::kBox[13], "Other Actions"),
                   Check(D::kBox[15], "Probes/Sensors")},
        }),
        Row{Push(D::kSelectAll, "&Select All"), Push(D::kClearAll, "&Clear All"), Stretch(), DefPush(IDOK, "OK"),
            Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CReportFilter, CDialog)

BEGIN_MESSAGE_MAP(CReportFilter, CDialog)
    ON_BN_CLICKED(CReportFilter::kSelectAll, OnSelectAll)
    ON_BN_CLICKED(CReportFilter::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CReportFilter::CReportFilter(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CReportFilter::OnInitDialog()
{
    // m_bits must be filled before the base class call, whose data exchange puts it into the
    // boxes.
    for (size_t bit = 0; bit < m_bits.size(); ++bit)
        m_bits[bit] = g_reportFilter.IsBitSet(static_cast<int>(bit)) ? 1 : 0;
    return CDialog::OnInitDialog();
}

void CReportFilter::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (size_t bit = 0; bit < m_bits.size(); ++bit)
        DDX_Check(pDX, static_cast<int>(kBox[bit]), m_bits[bit]);
}

// With word 0x0005FFFF and only box 10 checked, the result is 0x00050400.
std::uint32_t CReportFilter::Apply(std::uint32_t word) const
{
    std::uint32_t low = 0;
    for (size_t bit = 0; bit < m_bits.size(); ++bit)
        if (m_bits[bit])
            low |= 1u << bit;
    return (word & 0xFFFF0000u) | low;
}

void CReportFilter::OnOK()
{
    // If the exchange fails, the dialog stays open and the filter word is unchanged.
    if (!UpdateData(TRUE))
        return;
    g_reportFilter.TakeShownClasses(Apply(g_reportFilter.GetWord()));
    EndDialog(IDOK);
}

void CReportFilter::OnSelectAll()
{
    m_bits.fill(1);
    UpdateData(FALSE);
}

void CReportFilter::OnClearAll()
{
    m_bits.fill(0);
    UpdateData(FALSE);
}
