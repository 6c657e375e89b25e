/*
 * Offers three chord factors as radio buttons. OnInitDialog turns the manager's factor into a
 * radio index and UpdateData shows it; a click on a radio goes through Choose, which stores the
 * new factor and closes the dialog.
 */
#include "graphics/graph_res.h"

#include "graphics/graphics_manager.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kGraphResTemplate(CGraphRes::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CGraphRes::IDD, "Graphic Resolution",
                           Column{Group("Resolution", Column{Radio(CGraphRes::kLow, "Low").Group(),
                                                             Radio(CGraphRes::kMedium, "Medium (default)"),
                                                             Radio(CGraphRes::kHigh, "High")}),
                                  OkCancel()});
});

} // namespace

IMPLEMENT_DYNAMIC(CGraphRes, CDialogDefault)

BEGIN_MESSAGE_MAP(CGraphRes, CDialogDefault)
    ON_BN_CLICKED(CGraphRes::kLow, OnLow)
    ON_BN_CLICKED(CGraphRes::kMedium, OnMedium)
    ON_BN_CLICKED(CGraphRes::kHigh, OnHigh)
END_MESSAGE_MAP()

CGraphRes::CGraphRes(GraphicsManager& graphics, CWnd* parent) : CDialogDefault(IDD, parent), m_graphics(graphics) {}

BOOL CGraphRes::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    const double factor = m_graphics.GetChordFactor();
    // The index counts the radios from kLow in template order, so a factor of 7.5 gives 2 and 15
    // gives 0.
    m_resolution = factor < 10.0 ? 2 : factor == 10.0 ? 1 : 0;
    UpdateData(FALSE);
    return TRUE;
}

void CGraphRes::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(kLow), m_resolution);
}

void CGraphRes::Choose(double chordFactor)
{
    m_graphics.SetChordFactor(chordFactor);
    // The refresh comes after the factor is stored, and the IDOK below tells
    // GraphicsManager::OpenResolutionDialog to rebuild its display lists.
    m_graphics.RefreshGraphics();
    EndDialog(IDOK);
}
