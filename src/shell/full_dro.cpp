/*
 * Builds a docked bar of four large values, each with a zero button, and keeps their texts
 * current. The constructor loads its settings from the profile, Create makes the font before the
 * window, and InitControls dresses the template's controls and ends with a first refresh.
 * UpdateReadout works from the position, zero and angle fields, so they must be set before it is
 * called; it needs no window to compute the texts.
 */
#include "shell/full_dro.h"

#include "model/global_data.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "controls/dialog_default.h"
#include "shell/readout_text.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
// Order matters: the first three line up with m_texts[0] to m_texts[2], and the last is the angle,
// which UpdateReadout writes separately.
constexpr UINT kValueIds[4] = {1001, 1002, 381, 382};

const CDialogTemplateRegistration kFullDroTemplate(CFullDro::kTemplate, [] {
    using namespace dlg;
    auto value = [](UINT id) { return Static(id, "0.000").Right().Size(300, 80); };
    return CDialogTemplate(CFullDro::kTemplate, "", Column{
        Group("X", value(1001)),
        Group("Y", value(1002)),
        Group("Z", value(381)),
        Group(5395, "A", value(382)),
        Row{Push(5219, "Zero &X"), Push(5220, "Zero &Y"), Push(5658, "Zero &Z"), Push(27, "Zero &A")},
        Stretch(),
    }, WS_CHILD);
});

} // namespace

void RegisterFullDroBitmaps()
{
    // The pictures are registered once per process; later calls return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const bool pressed : {false, true}) {
        RegisterBitmapResource(pressed ? 10071 : 10070, 40, 22, [pressed](CDC& dc) {
            const CRect all(0, 0, 40, 22);
            dc.FillSolidRect(all, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
            // Swapping the light and dark edge colours makes the same rectangle look raised when
            // up and sunken when pressed.
            dc.Draw3dRect(all, GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT),
                          GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(pressed ? RGB(255, 255, 255) : RGB(0, 0, 128));
            CRect r = all;
            dc.DrawText("A=0", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        });
    }
}

CFullDro::CFullDro()
{
    m_decimals = GetProfileInt(kSystem, "Full DRO Dec", 3);
    m_useMcs = GetProfileBool(kSystem, "Full DRO in MCS", false);
    m_angleDecimals = GetProfileInt(kSystem, "Full DRO ang", 3);
}

CFullDro::~CFullDro()
{
    // The other two settings are only read by this class, so changing them here does not reach the
    // profile.
    WriteProfileInt(kSystem, "Full DRO Dec", m_decimals);
}

BOOL CFullDro::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    m_valueFont.CreateFont(72, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    return CDialogBar::Create(parent, templateId, style, id);
}

void CFullDro::InitControls()
{
    // Both registrations come before the loop because LoadBitmaps looks the pictures up by number;
    // 10070 and 10071 come from the second.
    RegisterDialogDefaultBitmaps();
    RegisterFullDroBitmaps();
    struct Binding { CBitmapButton& button; UINT id, up, down; };
    const Binding bindings[] = {{m_zeroXButton, 5219, 603, 604}, {m_zeroYButton, 5220, 605, 606},
                                {m_zeroZButton, 5658, 607, 608}, {m_zeroAButton, 27, 10070, 10071}};
    for (const Binding& b : bindings) {
        // A button that cannot be bound keeps its plain face.
        if (b.button.SubclassDlgItem(b.id, this) && b.button.LoadBitmaps(b.up, b.down))
            b.button.SizeToContent();
    }
    for (UINT id : kValueIds)
        if (CWnd* value = GetDlgItem(static_cast<int>(id)))
            value->SetFont(&m_valueFont);
    UpdateReadout(false);
}

void CFullDro::UpdateReadout(bool inDisplayUnits)
{
    const SFullDroTexts t = BuildFullDroTexts(m_position, m_zero, m_angle, m_zeroA, inDisplayUnits, m_decimals,
                                              m_angleDecimals, g_formatFlags.GetWord());
    for (int i = 0; i < 3; ++i)
        m_texts[i] = t.values[i];
    // The angle is input and output: the value returned replaces the stored one and is what the
    // next call starts from.
    m_angle = t.angle;
    m_angleText = t.angleText;
    // Without a window the texts are still stored in the members; only the display is skipped.
    if (!m_hWnd)
        return;
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(static_cast<int>(kValueIds[i]), m_texts[i]);
    SetDlgItemText(382, m_angleText);
}

std::string CFullDro::GetValueText(UINT id) const
{
    // Reads what the control shows, not the stored text, and gives an empty string while there is
    // no window.
    return m_hWnd ? GetDlgItemText(static_cast<int>(id)) : std::string();
}
