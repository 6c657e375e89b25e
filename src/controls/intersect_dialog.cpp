/*
 * Lets the user pick one of up to five intersection points by button. The constructor keeps the
 * caller's label and flag pointers without copying the arrays, so both must live until
 * OnInitDialog has turned them into captions. OnPaint puts the bitmap over the picture control,
 * and OnChoose stores the index of the clicked button and closes with IDOK.
 */
#include "controls/intersect_dialog.h"

#include "platform/string_table.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "controls/int_format.h"

namespace {

constexpr UINT kNotApplicable = 59145; // "&%d: N/A"
using D = CIntersectDialog;
constexpr UINT kButtons[] = {D::kCandidate1, D::kCandidate2, D::kCandidate3, D::kCandidate4, D::kCandidate5};

const CDialogTemplateRegistration kIntersectDialogTemplate(CIntersectDialog::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CIntersectDialog::IDD, "Choose Intersection Point", Row{
        Picture(CIntersectDialog::kPicture, 160, 160),
        Column{Push(D::kCandidate1, "&1"), Push(D::kCandidate2, "&2"), Push(D::kCandidate3, "&3"),
               Push(D::kCandidate4, "&4"), Push(D::kCandidate5, "&5"), Stretch()},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CIntersectDialog, CDialog)

BEGIN_MESSAGE_MAP(CIntersectDialog, CDialog)
    ON_WM_PAINT()
    ON_CONTROL_RANGE(BN_CLICKED, CIntersectDialog::kCandidate1, CIntersectDialog::kCandidate1, OnChoose)
    ON_CONTROL_RANGE(BN_CLICKED, CIntersectDialog::kCandidate2, CIntersectDialog::kCandidate5, OnChoose)
END_MESSAGE_MAP()

CIntersectDialog::CIntersectDialog(const std::string* labels, const bool* usable, int count, UINT bitmapId,
                                   CWnd* parent)
    : CDialog(IDD, parent), m_labels(labels), m_usable(usable), m_count(count > 4 ? 5 : count), m_bitmapId(bitmapId)
{
}

BOOL CIntersectDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWnd* button = nullptr;
    for (int i = 0; i < 5; ++i) {
        // Buttons after the first are found by tab order, not by id, so the five must stay
        // consecutive in the template for label i to land on candidate i.
        button = i == 0 ? GetDlgItem(kCandidate1) : GetNextDlgTabItem(button);
        if (!button)
            break;
        const bool usable = i < m_count && m_usable && m_usable[i] && m_labels;
        if (usable) {
            button->SetWindowText(FormatWithInts("&%d: ", {i + 1}) + m_labels[i]);
        } else {
            button->SetWindowText(FormatWithInts(LoadString(kNotApplicable), {i + 1}));
            button->EnableWindow(FALSE);
        }
    }
    return TRUE;
}

void CIntersectDialog::OnPaint()
{
    CPaintDC paint(this); // the dialog itself needs no drawing
    CWnd* area = GetDlgItem(kPicture);
    if (!area)
        return;
    // The control paints itself first, at once; a later repaint of its own would cover the bitmap
    // drawn below.
    area->Invalidate();
    area->UpdateWindow();
    CBitmap picture;
    if (!picture.LoadBitmap(m_bitmapId))
        return;
    CRect client;
    area->GetClientRect(&client);
    CClientDC dc(area);
    dc.IntersectClipRect(client);
    dc.DrawBitmap(picture.m_hObject, 0, 0);
}

void CIntersectDialog::OnChoose(UINT id)
{
    for (int i = 0; i < 5; ++i) {
        // The position in kButtons is the answer, so kCandidate3 gives 2.
        if (kButtons[i] == id) {
            m_result = i;
            EndDialog(IDOK);
            return;
        }
    }
}
