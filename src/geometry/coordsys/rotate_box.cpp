/*
 * Takes one rotation angle typed beside the X, Y or Z axis and returns it as an axis index and
 * degrees. OnAngleChange empties the other two entries as the operator types, OnOK refuses text
 * that is not a plain number, and GetRotation works from the members the last exchange filled. The
 * two text functions also serve the PCS Translate dialog, so a change in what they accept alters
 * both.
 */
#include "geometry/coordsys/rotate_box.h"

#include "model/text_format.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"


namespace {

void RegisterRotateBoxTemplate()
{
    static const CDialogTemplateRegistration registration(CRotateBox::IDD, [] {
        using namespace dlg;
        return CDialogTemplate{CRotateBox::IDD, "Rotate PCS Axis", Column{
            Static(5282, "Enter Rotation value in Degrees \nnext to the Axis of Rotation").Width(240),
            Grid(2, {Label("X Axis"), Edit(CRotateBox::kAngleX), Label("Y Axis"), Edit(CRotateBox::kAngleY),
                     Label("Z Axis"), Edit(CRotateBox::kAngleZ)}),
            Static(CRotateBox::kNote).Width(240).Height(40),
            OkCancel(),
        }};
    });
}

} // namespace

bool IsSignedDecimalText(const std::string& text)
{
    // Blank text passes, since an axis left empty is no error; SignedDecimalValue turns it into 0.
    if (text.find_first_not_of(" \t") == std::string::npos)
        return true;
    // Digits and a point only: an exponent is no way to type an angle or a shift.
    if (text.find_first_of("eE") != std::string::npos)
        return false;
    double value = 0.0;
    return ParseWholeNumber(text, value);
}

double SignedDecimalValue(const std::string& text)
{
    double value = 0.0;
    // The text is checked first because the parser alone does not settle what is allowed: "1e3" is
    // turned down by the exponent rule and gives 0.
    return IsSignedDecimalText(text) && ParseWholeNumber(text, value) ? value : 0.0;
}

CRotateBox::CRotateBox(CWnd* parent) : CDialogDefault(IDD, parent)
{
    RegisterRotateBoxTemplate();
}

BEGIN_MESSAGE_MAP(CRotateBox, CDialogDefault)
    ON_EN_UPDATE(CRotateBox::kAngleX, OnAngleX)
    ON_EN_UPDATE(CRotateBox::kAngleY, OnAngleY)
    ON_EN_UPDATE(CRotateBox::kAngleZ, OnAngleZ)
END_MESSAGE_MAP()

BOOL CRotateBox::OnInitDialog()
{
    m_note = LoadResString(157);
    return CDialogDefault::OnInitDialog();
}

void CRotateBox::DoDataExchange(CDataExchange* pDX)
{
    const bool wasWriting = m_writing;
    m_writing = !pDX->m_bSaveAndValidate;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_writing, wasWriting};
    DDX_Text(pDX, kAngleX, m_angle[0]);
    DDX_Text(pDX, kAngleY, m_angle[1]);
    DDX_Text(pDX, kAngleZ, m_angle[2]);
    DDX_Text(pDX, kNote, m_note);
}

void CRotateBox::OnAngleChange(UINT id)
{
    // Emptying the other two entries notifies their change too; that is not the operator
    // typing there, and must not empty the entry just typed.
    if (m_writing)
        return;
    // All three entries are read before two are emptied: with "15" beside X, typing 3 beside Y
    // leaves only "3" beside Y.
    UpdateData(TRUE);
    // One axis at a time: typing beside one empties the other two.
    for (int i = 0; i < 3; ++i)
        if (kAngleX + static_cast<UINT>(i) != id)
            m_angle[i].clear();
    m_note = LoadResString(157);
    UpdateData(FALSE);
}

void CRotateBox::OnOK()
{
    UpdateData(TRUE);
    for (int i = 0; i < 3; ++i) {
        if (m_angle[i].empty() || IsSignedDecimalText(m_angle[i]))
            continue;
        m_note = LoadResString(156);
        // The note is written before the focus moves, so that the write-back does not disturb the
        // selection in the bad entry.
        UpdateData(FALSE);
        GotoDlgCtrl(GetDlgItem(kAngleX + static_cast<UINT>(i)));
        return;
    }
    EndDialog(IDOK);
}

void CRotateBox::GetRotation(int& axis, double& angleDegrees) const
{
    for (int i = 0; i < 3; ++i) {
        const double value = SignedDecimalValue(m_angle[i]);
        if (value == 0.0)
            continue;
        axis = i;
        // Only Y is negated: "30" beside Y gives axis 1 and -30, while beside Z it gives axis 2
        // and 30. The loop goes on after a hit, so a later non-zero entry replaces an earlier one.
        angleDegrees = i == 1 ? -value : value;
    }
}
