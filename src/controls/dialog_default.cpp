/*
 * Finds reserved controls by id in the open dialog and decorates those that are present, so a
 * template opts in simply by placing them. OnInitDialog registers the pictures, creates the
 * tool-tip control and then subclasses the buttons, and each step relies on the ones before it.
 * Afterwards PreTranslateMessage feeds the tool tips, while OnCtlColor answers colour requests
 * with brushes shared by the whole program. The combo box and prompt helpers look up their control
 * on every call, so they need the window to exist.
 */
#include "controls/dialog_default.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"
#include "controls/int_format.h"

#include <array>
#include <memory>

namespace {

// The static texts the base colours, in the order they are compared.
constexpr std::array<UINT, 6> kColouredIds = {5147, 5282, 5671, 5196, 5197, 5198};

// Shared by every dialog, made on first use, freed at program exit.
CBrush& SharedBrush(size_t slot)
{
    // One slot for each entry of kColouredIds; the button-face colour is read when a slot is first
    // used and stays with that brush.
    static std::array<std::unique_ptr<CBrush>, kColouredIds.size()> brushes;
    if (!brushes[slot])
        brushes[slot] = std::make_unique<CBrush>(GetSysColor(COLOR_BTNFACE));
    return *brushes[slot];
}

// The id names the dialog control and, for the Zero buttons, also the string-table entry of the
// tip; up and down are bitmap ids.
struct ButtonPictures {
    UINT id;
    UINT up;
    UINT down;
    bool toolTip;
};
// The order must match the zero array in OnInitDialog, because both are walked with the same
// index.
constexpr ButtonPictures kZeroButtons[] = {{5219, 603, 604, true}, {5220, 605, 606, true}, {5658, 607, 608, true}};
// Paired by index with the vector array in OnInitDialog.
constexpr ButtonPictures kVectorButtons[] = {{246, 733, 734, false}, {270, 735, 736, false}};

// The keypad codes of the approach directions and their label strings.
struct Direction {
    char code;
    UINT label;
};
// GetSelectedDirection searches this by code, so an item with data '9' yields label 1449.
constexpr Direction kDirections[] = {{'6', 1447}, {'4', 1448}, {'9', 1449}, {'1', 1450}, {'8', 1451}, {'2', 1452}};
constexpr UINT kNoDirection = 1257;

void DrawFace(CDC& dc, int width, int height, bool pressed)
{
    const CRect all(0, 0, width, height);
    dc.FillSolidRect(all, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    // Draw3dRect takes the top and left colour first, then the bottom and right one; swapping
    // light and dark makes the face look pushed in.
    dc.Draw3dRect(all, GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT),
                  GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
}

// "X=0" style faces for the Zero buttons.
void RegisterZero(UINT up, UINT down, const char* axis)
{
    for (const bool pressed : {false, true}) {
        // The lambda holds the axis pointer and not a copy of the text, so the string must outlive
        // the registration; the literals passed below do.
        RegisterBitmapResource(pressed ? down : up, 40, 22, [axis, pressed](CDC& dc) {
            DrawFace(dc, 40, 22, pressed);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(pressed ? RGB(255, 255, 255) : RGB(0, 0, 128));
            CRect r(0, 0, 40, 22);
            dc.DrawText(std::string(axis) + "=0", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        });
    }
}

// A surface with an arrow normal to it, or along an axis.
void RegisterVector(UINT up, UINT down, bool normal)
{
    for (const bool pressed : {false, true}) {
        RegisterBitmapResource(pressed ? down : up, 32, 32, [normal, pressed](CDC& dc) {
            DrawFace(dc, 32, 32, pressed);
            CPen surface(PS_SOLID, 2, RGB(0, 0, 0));
            CPen arrow(PS_SOLID, 2, pressed ? RGB(255, 255, 255) : RGB(200, 0, 0));
            // The DC's own pen is kept and selected again at the end, because both local pens are
            // destroyed when the lambda returns and must not still be selected then.
            CPen* old = dc.SelectObject(&surface);
            dc.MoveTo(4, 24);
            dc.LineTo(28, 16);
            dc.SelectObject(&arrow);
            // Both arrows start at (16, 20), the middle of the surface line from (4, 24) to (28,
            // 16). The normal one leans left to (13, 6), the other rises straight up to (16, 5).
            if (normal) {
                dc.MoveTo(16, 20);
                dc.LineTo(13, 6);
                dc.LineTo(10, 10);
                dc.MoveTo(13, 6);
                dc.LineTo(17, 9);
            } else {
                dc.MoveTo(16, 20);
                dc.LineTo(16, 5);
                dc.LineTo(12, 9);
                dc.MoveTo(16, 5);
                dc.LineTo(20, 9);
            }
            dc.SelectObject(old);
        });
    }
}

} // namespace

void RegisterDialogDefaultBitmaps()
{
    // Each opening dialog calls this, so the flag limits the registration to the first call.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterZero(603, 604, "X");
    RegisterZero(605, 606, "Y");
    RegisterZero(607, 608, "Z");
    RegisterVector(733, 734, true);
    RegisterVector(735, 736, false);
}

IMPLEMENT_DYNAMIC(CDialogDefault, CDialog)

BEGIN_MESSAGE_MAP(CDialogDefault, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogDefault::CDialogDefault(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CDialogDefault::CDialogDefault(const char* templateName, CWnd* parent) : CDialog(templateName, parent) {}

CDialogDefault::CDialogDefault() = default;

CDialogDefault::~CDialogDefault() = default;

BOOL CDialogDefault::OnInitDialog()
{
    // This comes first because LoadBitmaps below asks for these picture ids.
    RegisterDialogDefaultBitmaps();
    m_toolTips.Create(this, 0);
    // Read once, as the dialog opens.
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    CBitmapButton* zero[] = {&m_zeroX, &m_zeroY, &m_zeroZ};
    for (size_t i = 0; i < std::size(kZeroButtons); ++i) {
        const ButtonPictures& b = kZeroButtons[i];
        CWnd* control = GetDlgItem(static_cast<int>(b.id));
        // A dialog need not place every reserved button; a missing one keeps its member object
        // unbound and gets no tip.
        if (!control)
            continue;
        zero[i]->LoadBitmaps(b.up, b.down);
        const BOOL bound = zero[i]->SubclassDlgItem(b.id, this);
        KX_ASSERT(bound, continue);
        // Needs both the loaded picture, which gives the size, and the bound window, which is
        // resized.
        zero[i]->SizeToContent();
        m_toolTips.AddTool(zero[i], LoadString(b.id));
    }
    CBitmapButton* vector[] = {&m_vectorNormal, &m_vectorParaxial};
    for (size_t i = 0; i < std::size(kVectorButtons); ++i) {
        const ButtonPictures& b = kVectorButtons[i];
        if (!GetDlgItem(static_cast<int>(b.id)))
            continue;
        vector[i]->LoadBitmaps(b.up, b.down);
        const BOOL bound = vector[i]->SubclassDlgItem(b.id, this);
        KX_ASSERT(bound, continue);
        vector[i]->SizeToContent();
    }
    // Runs last, so the base initialisation already finds the buttons subclassed.
    CDialog::OnInitDialog();
    return TRUE;
}

BOOL CDialogDefault::PreTranslateMessage(MSG* pMsg)
{
    // Messages can arrive before OnInitDialog has created the tool-tip window, so the handle is
    // tested first.
    if (m_toolTips.m_hWnd)
        m_toolTips.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

HBRUSH CDialogDefault::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC || !pWnd || !pDC)
        return nullptr;
    for (size_t slot = 0; slot < kColouredIds.size(); ++slot) {
        CWnd* control = GetDlgItem(static_cast<int>(kColouredIds[slot]));
        // Compares window handles and not CWnd addresses, so it does not matter which object wraps
        // the control.
        if (!control || control->m_hWnd != pWnd->m_hWnd)
            continue;
        // Slots 0 and 1 are blue and slot 2 is red; slots 3 to 5 keep the text colour already set
        // in the DC.
        if (slot < 2)
            pDC->SetTextColor(RGB(0, 0, 255));
        else if (slot == 2)
            pDC->SetTextColor(RGB(255, 0, 0));
        // Matches the brush, so the cells behind the characters do not stand out from the rest of
        // the control.
        pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        return SharedBrush(slot);
    }
    return nullptr;
}

void CDialogDefault::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

int CDialogDefault::AddComboItem(UINT controlId, const std::string& text, DWORD data)
{
    // The cast gives null both for a missing control and for one that is not a combo box.
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(controlId)));
    KX_ASSERT(combo, return -1);
    const int index = combo->AddString(text);
    // Every negative result is folded into -1, so callers have one failure value to test.
    if (index < 0)
        return -1;
    // The data goes to the index AddString returned, which in a sorted combo box need not be the
    // last one.
    combo->SetItemData(index, data);
    return index;
}

UINT CDialogDefault::GetSelectedDirection(UINT controlId, char& code)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(controlId)));
    KX_ASSERT(combo, return kNoDirection);
    const int selected = combo->GetCurSel();
    if (selected < 0)
        return kNoDirection;
    // The item data holds the keypad character itself, as stored through AddComboItem, and is
    // narrowed back to a char.
    const auto selectedCode = static_cast<char>(combo->GetItemData(selected));
    for (const Direction& d : kDirections) {
        if (d.code == selectedCode) {
            // Written only on a match, so the caller's earlier code survives every other outcome.
            code = selectedCode;
            return d.label;
        }
    }
    return kNoDirection;
}

void CDialogDefault::ShowPrompt(UINT stringId)
{
    SetDlgItemText(kPromptLine, stringId ? LoadString(stringId) : std::string());
}

void CDialogDefault::ShowPromptFormat(UINT formatId, int value)
{
    // Only one value is passed, so a second conversion in the text stays as written.
    SetDlgItemText(kPromptLine, formatId ? FormatWithInts(LoadString(formatId), {value}) : std::string());
}
