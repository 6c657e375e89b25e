/*
 * Shows a modal pad of nine picture keys and turns a press into a character code. The static Ask
 * helpers set up the shared g_numberPad, run it and return a status, leaving the code in m_result.
 * SetMode has to come first, because it clears the plane variant and the other setters check the
 * mode. AnswerOf decides which keys respond; ShowKeys, TipOf, LegendOf and OnKey consult it.
 * Pictures are painted by code registered under resource ids, which must happen before
 * LoadPictures asks for them.
 */
#include "controls/number_pad.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <algorithm>

// Mode, extra-key flag and loaded pictures outlast a run of the dialog, so a helper starts from
// whatever the previous call left.
CNumberPad g_numberPad;

namespace {

constexpr int kPictureSize = 31;

const CDialogTemplateRegistration kNumberPadTemplate(CNumberPad::IDD, [] {
    using namespace dlg;
    // The ids do not follow the digits: key 7 is 1001 and key 8 is 1000. CNumberPad::kKeyIds holds
    // the same mapping for OnKey, so the grid and that array must change together.
    auto key = [](UINT id, const char* text) { return Push(id, text).Size(35, 35).Style(BS_BITMAP); };
    // Above the keys, what the pad asks and what each key answers, so that the pictures
    // need no guessing: room for a line per key, and width enough for the caption beside
    // the title bar's buttons in a bold title font.
    return CDialogTemplate(CNumberPad::IDD, "", Column{
        Static(CNumberPad::kLegend).Size(264, 180),
        Grid(3, {
            key(1001, "&7"), key(1000, "&8"), key(1002, "&9"),
            key(1003, "&4"), key(1005, "&5"), key(1004, "&6"),
            key(1006, "&1"), key(1007, "&2"), key(1008, "&3"),
        })}, CDialogTemplate::kDialogStyle | DS_CENTER);
});

// Pictures of keys 1 to 9 per mode.
constexpr std::array<UINT, 9> kLinePictures = {113, 114, 115, 116, 117, 118, 119, 120, 121};
// Differs from the line pictures at keys 3 and 7, which read IN and OUT here and have an empty
// face there.
constexpr std::array<UINT, 9> kDirectionPictures = {113, 114, 10024, 116, 117, 118, 10023, 120, 121};
constexpr std::array<UINT, 9> kPlanePictures = {103, 104, 106, 107, 108, 109, 110, 111, 112};
constexpr std::array<UINT, 9> kChoicePictures = {122, 123, 124, 125, 126, 127, 719, 129, 130};
// The size-method pictures of keys 2, 4, 6 and 8 (ID, IR, OD, OR).
constexpr UINT kSizePictures[] = {2104, 2107, 2109, 2111};
// The plane variant's pictures of keys 2, 4, 6 and 8.
constexpr UINT kVariantPictures[] = {161, 112, 112, 160};
// Shared index for the two picture arrays above: key 6 is at position 2, so its size picture is
// 2109.
constexpr int kVariantKeys[] = {2, 4, 6, 8};

const std::array<UINT, 9>* PicturesOf(int mode)
{
    switch (mode) {
    case CNumberPad::kLineDirection: return &kLinePictures;
    case CNumberPad::kDirection: return &kDirectionPictures;
    case CNumberPad::kPlane: return &kPlanePictures;
    case CNumberPad::kChoice: return &kChoicePictures;
    default: return nullptr;
    }
}

bool IsDirectionMode(int mode)
{
    return mode == CNumberPad::kLineDirection || mode == CNumberPad::kDirection;
}

// An arrow from the centre towards (dx, dy), the keypad position of its key.
void Arrow(CDC& dc, int dx, int dy)
{
    const int c = kPictureSize / 2;
    // Screen y grows downwards while dy counts upwards, hence the minus. For key 6 (1, 0) the
    // centre is 15, the shaft runs from (6, 15) to (26, 15), and the head strokes end at (21, 10)
    // and (21, 20).
    const int tipX = c + dx * 11, tipY = c - dy * 11;
    CPen pen(PS_SOLID, 3, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(c - dx * 9, c + dy * 9);
    dc.LineTo(tipX, tipY);
    // The head: two short strokes back from the tip, turned 45 degrees either way.
    const int bx = -dx, by = dy;
    dc.MoveTo(tipX, tipY);
    dc.LineTo(tipX + (bx - by) * 5, tipY + (by + bx) * 5);
    dc.MoveTo(tipX, tipY);
    dc.LineTo(tipX + (bx + by) * 5, tipY + (by - bx) * 5);
    // The pen must be out of the DC before it is destroyed at the end of this function, since GDI
    // does not delete a selected pen properly.
    dc.SelectObject(old);
}

void Label(CDC& dc, const char* text, COLORREF colour)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    CRect r(0, 0, kPictureSize, kPictureSize);
    dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Register(UINT id, std::function<void(CDC&)> paint)
{
    RegisterBitmapResource(id, kPictureSize, kPictureSize, std::move(paint));
}

} // namespace

void RegisterNumberPadBitmaps()
{
    // SetMode and AskSizeMode both call this, so the flag keeps the registration to a single pass.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Directions: arrows to the key's place on the pad, a ball for three-dimensional.
    const struct { UINT id; int dx, dy; } arrows[] = {{113, -1, -1}, {114, 0, -1}, {116, -1, 0}, {118, 1, 0},
                                                      {120, 0, 1}, {121, 1, 1}};
    // The row is captured by value, as the local table is gone once this function returns and the
    // painter may run later.
    for (const auto& a : arrows)
        Register(a.id, [a](CDC& dc) { Arrow(dc, a.dx, a.dy); });
    Register(117, [](CDC& dc) {
        CBrush ball(RGB(0, 0, 160));
        CBrush* old = dc.SelectObject(&ball);
        // The box spans pixels 8 to 22, which centres the ball on pixel 15 like the arrows.
        dc.Ellipse(8, 8, 23, 23);
        dc.SelectObject(old);
    });
    Register(10024, [](CDC& dc) { Label(dc, "IN", RGB(0, 120, 0)); });
    Register(10023, [](CDC& dc) { Label(dc, "OUT", RGB(160, 0, 0)); });
    // Keys that never answer show an empty face.
    for (UINT id : {115u, 119u, 103u, 106u, 108u, 110u, 112u, 122u, 124u, 126u, 129u})
        Register(id, [](CDC&) {});
    const struct { UINT id; const char* text; } planes[] = {{104, "-Z"}, {107, "-X"}, {109, "+X"}, {111, "+Z"},
                                                            {161, "-Y"}, {160, "+Y"}};
    for (const auto& p : planes)
        Register(p.id, [p](CDC& dc) { Label(dc, p.text, RGB(0, 0, 0)); });
    const struct { UINT id; const char* text; } methods[] = {{2104, "ID"}, {2107, "IR"}, {2109, "OD"}, {2111, "OR"}};
    for (const auto& m : methods)
        Register(m.id, [m](CDC& dc) { Label(dc, m.text, RGB(128, 0, 96)); });
    // The choice pad: the plane a line or circle is taken in, 3-D, or a vector point.
    const struct { UINT id; const char* text; } choices[] = {{123, "XY"}, {125, "ZX"}, {127, "YZ"}, {719, "Vec"},
                                                             {130, "3D"}};
    for (const auto& c : choices)
        Register(c.id, [c](CDC& dc) { Label(dc, c.text, RGB(0, 0, 160)); });
}

IMPLEMENT_DYNAMIC(CNumberPad, CDialog)

BEGIN_MESSAGE_MAP(CNumberPad, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CNumberPad::kFirstKeyId, CNumberPad::kLastKeyId, OnKey)
END_MESSAGE_MAP()

CNumberPad::CNumberPad() : CDialog(IDD, nullptr) {}

CNumberPad::~CNumberPad() = default;

// The returned character ends up in m_result, and 0 marks a key as dead. Most keys answer their
// own digit, so key 4 gives '4'. The extra-key flag matters for key 5 in the direction modes and
// key 9 in the choice mode; the plane mode ignores it.
char CNumberPad::AnswerOf(int mode, int key, bool extraKeyAllowed, bool planeVariant)
{
    if (key < 1 || key > 9)
        return 0;
    const char digit = static_cast<char>('0' + key);
    switch (mode) {
    case kLineDirection:
        if (key == 3 || key == 7 || (key == 5 && !extraKeyAllowed))
            return 0;
        return digit;
    case kDirection:
        return key == 5 && !extraKeyAllowed ? 0 : digit;
    case kPlane:
        if (key == 2 || key == 6 || key == 8 || (key == 4 && !planeVariant))
            return digit;
        return 0;
    case kChoice:
        if (key == 2 || key == 4 || key == 6 || (key == 9 && extraKeyAllowed))
            return digit;
        // The vector-point key answers 'E', not '7', the same code the automatic-direction option
        // stores without opening the pad.
        return key == 7 ? 'E' : 0;
    default:
        return 0;
    }
}

UINT CNumberPad::PictureOf(int mode, int key, bool planeVariant)
{
    const std::array<UINT, 9>* pictures = PicturesOf(mode);
    if (!pictures || key < 1 || key > 9)
        return 0;
    // The variant replaces the pictures of keys 2, 4, 6 and 8, and other keys fall through to the
    // mode's table. Key 8 is 160 with the variant and 111 without it.
    if (mode == kPlane && planeVariant)
        for (size_t i = 0; i < std::size(kVariantKeys); ++i)
            if (kVariantKeys[i] == key)
                return kVariantPictures[i];
    return (*pictures)[static_cast<size_t>(key - 1)];
}

UINT CNumberPad::SizePictureOf(int key)
{
    for (size_t i = 0; i < std::size(kVariantKeys); ++i)
        if (kVariantKeys[i] == key)
            return kSizePictures[i];
    return 0;
}

std::string CNumberPad::TipOf(int mode, int key, bool planeVariant, bool sizeLabels)
{
    // The extra key counts as allowed here, so its tip exists even when it is switched off;
    // LegendOf applies the real flag itself. This test also turns away unknown modes and keys
    // outside 1 to 9, which keeps every key - 1 index below in range.
    if (!AnswerOf(mode, key, true, planeVariant))
        return {};
    if (mode == kChoice) {
        const char* const choice[] = {"", "2: in the XY plane (seen from above)", "", "4: in the ZX plane (seen from the front)",
                                      "", "6: in the YZ plane (seen from the side)", "E: a vector point instead", "",
                                      "9: in space (3-D)"};
        return choice[key - 1];
    }
    if (mode == kPlane) {
        const char* const size[] = {"", "ID: inside diameter", "", "IR: inside radius", "", "OD: outside diameter",
                                    "", "OR: outside radius", ""};
        const char* const plane[] = {"", "-Z", "", "-X", "", "+X", "", "+Z", ""};
        const char* const variant[] = {"", "-Y", "", "", "", "", "", "+Y", ""};
        if (sizeLabels)
            return size[key - 1];
        return planeVariant ? variant[key - 1] : plane[key - 1];
    }
    // Direction pads: the keys stand where the directions point, seen from the front.
    const char* const direction[] = {"Probe toward -Y", "Probe toward -Z", "Inside (IR)", "Probe toward -X",
                                     "3D: any direction", "Probe toward +X", "Outside (OR)", "Probe toward +Z",
                                     "Probe toward +Y"};
    return direction[key - 1];
}

std::string CNumberPad::TitleOf(int mode, bool sizeLabels)
{
    switch (mode) {
    case kLineDirection: case kDirection: return "Probing Direction";
    case kPlane: return sizeLabels ? "Size: Diameter or Radius" : "Plane";
    case kChoice: return "Plane of the Feature";
    default: return "Number Pad";
    }
}

std::string CNumberPad::LegendOf(int mode, bool planeVariant, bool sizeLabels, bool extraKeyAllowed)
{
    std::string legend;
    if (mode == kLineDirection || mode == kDirection)
        legend = "Arrows: the way the probe moves, seen from the front.\n";
    // Keypad order, top row first, as the keys stand.
    for (int key : {7, 8, 9, 4, 5, 6, 1, 2, 3}) {
        std::string tip = TipOf(mode, key, planeVariant, sizeLabels);
        // Both tests are needed: TipOf still gives key 5 a text while the extra key is off, and
        // AnswerOf then drops it.
        if (tip.empty() || !AnswerOf(mode, key, extraKeyAllowed, planeVariant))
            continue;
        // "2: in the XY plane" loses its first three characters, while "ID: inside diameter" has
        // its colon one place later and stays whole.
        if (tip.size() > 2 && tip[1] == ':')
            tip = tip.substr(3); // the choice pad's tips carry their key already
        legend += std::to_string(key) + "  " + tip + "\n";
    }
    // Drops the last line break; an unknown mode yields no lines, so the text may be empty.
    if (!legend.empty())
        legend.pop_back();
    return legend;
}

void CNumberPad::SetTips()
{
    if (!m_hWnd)
        return;
    // The tip window is created when first needed, and without it the keys simply have no tips.
    if (!m_tips.m_hWnd && !m_tips.Create(this))
        return;
    for (int key = 1; key <= 9; ++key) {
        CNumberPadButton& button = m_keys[static_cast<size_t>(key - 1)];
        if (!button.m_hWnd)
            continue;
        // Removing the old entry first keeps a key from being registered twice with different
        // texts.
        m_tips.DelTool(&button);
        const std::string tip = TipOf(m_mode, key, m_planeVariant, m_sizeLabels);
        if (!tip.empty())
            m_tips.AddTool(&button, tip);
    }
}

// Frees and reloads all nine pictures for the current mode, variant and size labels. It may run
// before the dialog exists, because ShowKeys passes over buttons without a window; OnInitDialog
// calls ShowKeys again once they have one.
void CNumberPad::LoadPictures()
{
    for (int key = 1; key <= 9; ++key) {
        CBitmap& picture = m_pictures[static_cast<size_t>(key - 1)];
        picture.DeleteObject();
        UINT id = PictureOf(m_mode, key, m_planeVariant);
        // Size pictures replace the plane ones where a key has one; for the other keys
        // SizePictureOf gives 0 and the plane picture stays.
        if (m_sizeLabels && m_mode == kPlane && SizePictureOf(key))
            id = SizePictureOf(key);
        if (id)
            picture.LoadBitmap(id);
    }
    ShowKeys();
}

void CNumberPad::ShowKeys()
{
    // Only the keys that answer carry a picture and take a press: a picture on a key that
    // does nothing (the 3-D dot while 3-D is not allowed) invites a press that is lost.
    for (int key = 1; key <= 9; ++key) {
        CNumberPadButton& button = m_keys[static_cast<size_t>(key - 1)];
        if (!button.m_hWnd)
            continue;
        const bool answers = AnswerOf(m_mode, key, m_extraKey, m_planeVariant) != 0;
        button.SetBitmap(answers ? m_pictures[static_cast<size_t>(key - 1)].m_hObject : nullptr);
        button.EnableWindow(answers ? TRUE : FALSE);
    }
}

void CNumberPad::SetMode(int mode)
{
    // An unchanged mode keeps its pictures and its plane variant, so a caller that cares about the
    // variant must set it afterwards, as AskPlane does.
    if (mode == m_mode)
        return;
    RegisterNumberPadBitmaps();
    m_mode = mode;
    m_planeVariant = false;
    for (CBitmap& picture : m_pictures)
        picture.DeleteObject();
    if (PicturesOf(mode))
        LoadPictures();
}

void CNumberPad::AllowExtraKey(bool allowed)
{
    // In plane mode the call is ignored and the flag keeps its earlier value, so the mode has to
    // be set beforehand.
    if (IsDirectionMode(m_mode) || m_mode == kChoice) {
        m_extraKey = allowed;
        ShowKeys();
    }
}

void CNumberPad::SetPlaneVariant(bool variant)
{
    if (m_mode != kPlane || variant == m_planeVariant)
        return;
    m_planeVariant = variant;
    LoadPictures();
}

BOOL CNumberPad::OnInitDialog()
{
    // Clears the answer of the previous run, so a pad closed without a press leaves 0.
    m_result = 0;
    // The buttons must be attached before ShowKeys and SetTips, which skip a button without a
    // window.
    for (size_t k = 0; k < m_keys.size(); ++k)
        m_keys[k].SubclassDlgItem(kKeyIds[k], this);
    CDialog::OnInitDialog();
    ShowKeys();
    SetTips();
    SetWindowText(TitleOf(m_mode, m_sizeLabels));
    SetDlgItemText(kLegend, LegendOf(m_mode, m_planeVariant, m_sizeLabels, m_extraKey));
    return TRUE;
}

void CNumberPad::OnOK()
{
    // CDialog::OnOK is not called, since it would end the pad with IDOK while m_result is still 0.
    MessageBeep(MB_OK);
}

void CNumberPad::OnKey(UINT id)
{
    const auto it = std::find(kKeyIds.begin(), kKeyIds.end(), id);
    if (it == kKeyIds.end())
        return;
    // The position in kKeyIds gives the digit: id 1005 stands at index 4 and so is key 5.
    const int key = static_cast<int>(it - kKeyIds.begin()) + 1;
    const char answer = AnswerOf(m_mode, key, m_extraKey, m_planeVariant);
    if (!answer)
        return;
    m_result = answer;
    EndDialog(IDOK);
}

// Passes on the -2 that CancelPick gives to EndDialog; a cancelled pad or a failed DoModal becomes
// -1.
int CNumberPad::Ask()
{
    switch (DoModal()) {
    case IDOK: return 0;
    case -2: return -2;
    default: return -1;
    }
}

int CNumberPad::AskChoice(bool extraKeyAllowed)
{
    CNumberPad& pad = g_numberPad;
    // The one pad cannot run twice, and leaving before SetMode keeps an open pad's mode and
    // pictures untouched.
    if (pad.m_hWnd)
        return -1;
    pad.SetMode(kChoice);
    pad.AllowExtraKey(extraKeyAllowed);
    // A choice pad is never ended by a probe hit, so only OK counts.
    return pad.DoModal() == IDOK ? 0 : -1;
}

int CNumberPad::AskDirection(UINT commandId, bool extraKeyAllowed)
{
    CNumberPad& pad = g_numberPad;
    if (g_optionFlags.IsBitSet(optionbit::kAutoDirection)) {
        // The caller gets -2 here as it does after CancelPick; m_result tells the two apart, 'E'
        // here against 0 for a pad ended before a key was pressed.
        pad.m_result = 'E';
        return -2;
    }
    if (pad.m_hWnd)
        return -1;
    const bool line = commandId == cmd::kMeasureLine || commandId == cmd::kMeasureLineMulti
                      || commandId == cmd::kMeasurePlane || commandId == cmd::kMeasurePlaneMulti;
    pad.SetMode(line ? kLineDirection : kDirection);
    pad.AllowExtraKey(extraKeyAllowed);
    return pad.Ask();
}

int CNumberPad::AskPlane(bool planeVariant)
{
    CNumberPad& pad = g_numberPad;
    if (g_optionFlags.IsBitSet(optionbit::kAutoDirection)) {
        pad.m_result = 'E';
        return -2;
    }
    if (pad.m_hWnd)
        return -1;
    pad.SetMode(kPlane);
    // Needed even for false: if the pad was already in plane mode, SetMode returned early and an
    // earlier variant would still be set.
    pad.SetPlaneVariant(planeVariant);
    return pad.Ask();
}

int CNumberPad::AskSizeMode()
{
    CNumberPad& pad = g_numberPad;
    RegisterNumberPadBitmaps();
    // Set before any loading, because LoadPictures reads it. Coming from another mode, SetMode
    // loads the size pictures; coming from the variant, SetPlaneVariant does. A pad already in
    // plain plane mode would load nothing in AskPlane, hence the call below.
    pad.m_sizeLabels = true;
    // A mode already set keeps its pictures: load the method names over them.
    if (pad.m_mode == kPlane && !pad.m_planeVariant)
        pad.LoadPictures();
    const int result = AskPlane(false);
    // The plane pictures are put back now, since a later AskPlane would find the mode unchanged
    // and show the size names. With the automatic-direction option the mode may never have become
    // kPlane, so it is checked again.
    pad.m_sizeLabels = false;
    if (pad.m_mode == kPlane)
        pad.LoadPictures();
    return result;
}

int CNumberPad::CancelPick()
{
    CNumberPad& pad = g_numberPad;
    if (!pad.m_hWnd)
        return 0;
    if (pad.m_mode == kLineDirection || pad.m_mode == kPlane) {
        // This makes the DoModal call waiting in Ask return -2.
        pad.EndDialog(-2);
        return 0;
    }
    return -1;
}
