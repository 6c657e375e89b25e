/*
 * Lays out the dialogs of the tolerancing wizard and turns clicks and typed text into calls on the
 * shared CVordelWizard. The choices live in the wizard, so a page reloads its radios or labels
 * from there each time it becomes active. A click handler first stores the choice, which on the
 * first page also rebuilds the pages behind it, and only then refreshes the buttons and may press
 * Next. The entry pages keep their text until Finish, when they convert it, write the numbers into
 * the wizard and call CreateResult, which reads them.
 */
#include "tolerance/gdt/vordel_pages.h"

#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "platform/number_text.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "tolerance/gdt/form_evaluation.h"
#include "tolerance/gdt/vordel_compat.h"
#include "tolerance/gdt/vordel_wizard.h"

#include <cstdlib>

namespace {

using namespace vordel;
constexpr unsigned kCaption = 1237;

/// The name of a form characteristic, evaluated from the feature's hits; null for the others.
const char* FormCharacteristicName(int characteristic)
{
    switch (characteristic) {
    case gdt::kStraightness: return "Straightness";
    case gdt::kFlatness: return "Flatness";
    case gdt::kCircularity: return "Circularity";
    case gdt::kCylindricity: return "Cylindricity";
    default: return nullptr;
    }
}

// The group mark on the first radio starts the run that DDX_Radio counts by index; the one on the
// number edit ends the reference run. Radio ids follow the characteristic codes, so the order of
// names must not change.
const CDialogTemplateRegistration kFirstTemplate(kFirstPage, [] {
    using namespace dlg;
    const char* names[] = {"&s  Straightness", "&f  Flatness", "&c  Circularity", "&y  Cylindricity",
                           "&a  Angularity", "&p  Perpendicularity", "&r  Parallelism", "&o  Concentricity",
                           "&m  Symmetry"};
    Item characteristics = Column{};
    for (unsigned i = 0; i < 9; ++i) {
        Item radio = Radio(kFirstCharacteristic + i, names[i]);
        // The ninth radio, symmetry, starts disabled, and EnableCharacteristics keeps it so.
        characteristics.children.push_back(i == 0 ? radio.Group() : i == 8 ? radio.Disabled() : radio);
    }
    return CDialogTemplate(
        kFirstPage, "Geometric Tolerancing",
        Column{Static(kFeatureLabel).Width(200), Static(kDescriptionLabel).Width(200),
               Group("Reference to:",
                     Column{Row{Radio(kRefPcs, "&1").Group(), Static(kLabelPcs, "PCS"), Stretch()},
                            Row{Radio(kRefLast, "&2"), Static(kLabelLast, "Last Feature"), Stretch()},
                            Row{Radio(kRefNumber, "&3"), Edit(kNumberEdit).Width(60).Disabled().Group(), Stretch()}}),
               Group("Characteristic", characteristics)},
        WS_CHILD);
});

// The radios stand in the order of kReferenceCodes, because the page turns a radio's position into
// a code through that table. A change of order here needs the same change there.
const CDialogTemplateRegistration kRefTemplate(kRefPage, [] {
    using namespace dlg;
    const char* names[] = {"&1. X Axis", "&2. Y Axis", "&3. Z Axis", "&4. PCS XY", "&5. PCS ZX", "&6. PCS YZ",
                           "&7. PCS Origin"};
    Item radios = Column{};
    for (unsigned i = 0; i < 7; ++i) {
        Item radio = Radio(kFirstReference + i, names[i]);
        radios.children.push_back(i == 0 ? radio.Group() : i == 6 ? radio.Disabled() : radio);
    }
    return CDialogTemplate(kRefPage, "Select PCS Reference", Column{Group("Select PCS Reference", radios)}, WS_CHILD);
});

const CDialogTemplateRegistration kAngRefTemplate(kAngRefPage, [] {
    using namespace dlg;
    return CDialogTemplate(kAngRefPage, "Angle Reference",
                           Column{Group("Select Angle Reference",
                                        Column{Radio(kFirstAnglePlane, "&1. AX/Y").Group(),
                                               Radio(kFirstAnglePlane + 1, "&2. AZ/X"),
                                               Radio(kFirstAnglePlane + 2, "&3. AY/Z")})},
                           WS_CHILD);
});

dlg::Item LengthRow()
{
    using namespace dlg;
    return Row{Label("Enter the Distance ( Length ) required for the Angularity"), Edit(kLength).Width(90)};
}

// Shared by the plane and cylinder pages. The two statics have no text of their own: SetLabels
// picks it from the PCS reference, and DoDataExchange puts it in.
dlg::Item AngleRows()
{
    using namespace dlg;
    return Column{Row{Static(kAngle1Label).Width(50), Edit(kAngle1).Width(90), Stretch()},
                  Row{Static(kAngle2Label).Width(50), Edit(kAngle2).Width(90), Stretch()},
                  Label("If you do not want an angle to be evaluated then do not enter a value")};
}

// The static after the note is filled by DoDataExchange with the plane chosen on the angle
// reference page.
const CDialogTemplateRegistration kLineTemplate(kLinePage, [] {
    using namespace dlg;
    return CDialogTemplate(kLinePage, "Angularity of a Line",
                           Column{LengthRow(), Row{Label("Enter the Reference Angle "), Edit(kAngle1).Width(90)},
                                  Row{Label("Note: The angle is referenced to the :"), Static(kPlaneNote).Width(60)}},
                           WS_CHILD);
});

const CDialogTemplateRegistration kPlaneTemplate(kPlanePage, [] {
    using namespace dlg;
    return CDialogTemplate(
        kPlanePage, "Angularity of a Plane",
        Column{AngleRows(),
               Group("Plane Area, Length x Width",
                     Column{Row{Space(50), Label("Value")},
                            Row{Static(kLengthLabel).Width(50), Edit(kLength).Width(90), Stretch()},
                            Row{Static(kWidthLabel).Width(50), Edit(kWidth).Width(90), Stretch()},
                            Label("The Length and Width values are optional. To skip this entry, do not enter any "
                                  "values")})},
        WS_CHILD);
});

const CDialogTemplateRegistration kCylTemplate(kCylPage, [] {
    using namespace dlg;
    return CDialogTemplate(kCylPage, "Angularity of a Cylinder", Column{AngleRows(), LengthRow()}, WS_CHILD);
});

const CDialogTemplateRegistration kLengthTemplate(kLengthPage, [] {
    using namespace dlg;
    return CDialogTemplate(kLengthPage, "Enter Length",
                           Column{Row{Label("Enter Length to be evaluated:"), Edit(kLength).Width(90)}}, WS_CHILD);
});

// Does nothing while the page is in no sheet. The buttons belong to the sheet and are shared, so
// each page sets them again when it becomes active.
void SetButtonsOf(const CPropertyPage& page, DWORD flags)
{
    if (CPropertySheet* sheet = page.GetSheet())
        sheet->SetWizardButtons(flags);
}

void PressNext(const CPropertyPage& page)
{
    if (CPropertySheet* sheet = page.GetSheet())
        sheet->PressButton(PSBTN_NEXT);
}

// A control the template does not have is skipped without an error.
void EnableItem(CWnd& page, unsigned id, bool enable)
{
    if (CWnd* control = page.GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void ShowBack(const CPropertyPage& page, bool show)
{
    if (CPropertySheet* sheet = page.GetSheet())
        if (CWnd* back = sheet->GetDlgItem(ID_WIZBACK))
            back->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Gives the position of a code in a radio table, or -1 if it is absent. DDX_Radio takes -1 as "no
// radio checked", so a reference of 0 shows an empty group.
int IndexOf(const int* codes, int count, int code)
{
    for (int i = 0; i < count; ++i)
        if (codes[i] == code)
            return i;
    return -1;
}

} // namespace

// The result is a set of bits, and 0 leaves the whole reference page disabled. The origin is in
// none of the sets.
int ReferencePageCodes(int characteristic, int kind, char code)
{
    const bool line = kind == Kind::Line, plane = kind == Kind::Plane;
    const bool axis = kind == Kind::Cylinder || kind == Kind::Cone;
    // The letters A, C and B count as 2, 4 and 6, but only where c is tested, which is for lines.
    // The plane and axis tables below test the raw code, so a letter there gives 0, apart from D.
    const char c = code == 'A' ? '2' : code == 'C' ? '4' : code == 'B' ? '6' : code;
    using namespace gdt;
    if (characteristic == kAngularity) {
        // An angle of a line is taken against an axis, so only axes are offered: code 2 or A gives
        // X and Y. Planes, cylinders and cones get the three coordinate planes instead.
        if (line)
            return c == '2' ? kRefXAxis | kRefYAxis : c == '4' ? kRefXAxis | kRefZAxis : c == '6' ? kRefYAxis | kRefZAxis : 0;
        return plane || axis ? kRefXY | kRefZX | kRefYZ : 0;
    }
    if (characteristic != kPerpendicularity && characteristic != kParallelism)
        return 0;
    const bool perpendicular = characteristic == kPerpendicularity;
    // Codes 5 and D allow all six axes and planes, for both characteristics. This must stay ahead
    // of the plane and axis tables, which return 0 for them.
    if ((plane || axis) && (code == '5' || code == 'D'))
        return kRefXAxis | kRefYAxis | kRefZAxis | kRefXY | kRefZX | kRefYZ;
    // A line in parallelism with code 2 gets X, Y and XY, and in perpendicularity ZX and YZ. The
    // third axis, here Z, is in neither set.
    if (line) {
        switch (c) {
        case '2': return perpendicular ? kRefZX | kRefYZ : kRefXAxis | kRefYAxis | kRefXY;
        case '4': return perpendicular ? kRefXY | kRefYZ : kRefXAxis | kRefZAxis | kRefZX;
        case '6': return perpendicular ? kRefXY | kRefZX : kRefYAxis | kRefZAxis | kRefYZ;
        default: return 0;
        }
    }
    // For planes and axes the two sets of a case split the six references between them without
    // overlap. Plane code 1 gives Y, XY and YZ for perpendicularity, and X, Z and ZX for
    // parallelism.
    if (plane) {
        switch (code) {
        case '1': case '9': return perpendicular ? kRefYAxis | kRefXY | kRefYZ : kRefXAxis | kRefZAxis | kRefZX;
        case '2': case '8': return perpendicular ? kRefZAxis | kRefZX | kRefYZ : kRefXAxis | kRefYAxis | kRefXY;
        case '4': case '6': return perpendicular ? kRefXAxis | kRefXY | kRefZX : kRefYAxis | kRefZAxis | kRefYZ;
        default: return 0;
        }
    }
    if (axis) {
        switch (code) {
        case '2': return perpendicular ? kRefXAxis | kRefYAxis | kRefXY : kRefZAxis | kRefZX | kRefYZ;
        case '4': return perpendicular ? kRefXAxis | kRefZAxis | kRefZX : kRefYAxis | kRefXY | kRefYZ;
        case '6': return perpendicular ? kRefYAxis | kRefZAxis | kRefYZ : kRefXAxis | kRefXY | kRefZX;
        default: return 0;
        }
    }
    return 0;
}

// ---- CVordelWizardPage ----

CVordelWizardPage::CVordelWizardPage(unsigned templateId, CVordelWizard& wizard)
    : CPropertyPage(templateId, kCaption), m_wizard(wizard)
{
}

void CVordelWizardPage::SetTitle(const std::string& title)
{
    // Without this flag the sheet ignores pszTitle and shows the caption of the template.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = title;
}

bool CVordelWizardPage::IsLastPage() const
{
    // Worked out on each call, because the wizard adds and removes pages as the choices change.
    return m_wizard.GetPageIndex(this) == m_wizard.GetPageCount() - 1;
}

// ---- CVordelPage ----

BEGIN_MESSAGE_MAP(CVordelPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, vordel::kFirstCharacteristic, vordel::kSymmetry, OnCharacteristic)
    ON_CONTROL_RANGE(BN_CLICKED, vordel::kRefPcs, vordel::kRefLast, OnReference)
    ON_BN_CLICKED(vordel::kRefNumber, OnNumberChoice)
    ON_EN_CHANGE(vordel::kNumberEdit, OnNumberChange)
END_MESSAGE_MAP()

CVordelPage::CVordelPage(CVordelWizard& wizard) : CPropertyPage(kFirstPage), m_wizard(wizard) {}

void CVordelPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Writing to the controls raises the same change notifications as a user's typing. The flag
    // makes the handlers ignore them until the transfer is over; otherwise filling the number edit
    // would start a new lookup from inside this one.
    if (!pDX->m_bSaveAndValidate)
        m_syncing = true;
    DDX_Text(pDX, static_cast<int>(kFeatureLabel), m_featureText);
    DDX_Text(pDX, static_cast<int>(kDescriptionLabel), m_description);
    DDX_Radio(pDX, static_cast<int>(kRefPcs), m_referenceIndex);
    DDX_Text(pDX, static_cast<int>(kNumberEdit), m_number);
    DDX_Radio(pDX, static_cast<int>(kFirstCharacteristic), m_characteristicIndex);
    m_syncing = false;
}

BOOL CVordelPage::OnSetActive()
{
    // The feature stays the same for the life of the wizard, so its texts are made once, before
    // the base call and SyncRadios show them. With no feature the number shown is 0.
    if (!m_described) {
        m_described = true;
        const ent_tp* f = m_wizard.Feature();
        m_featureText = Format("Feature %d", f ? f->m_featureNumber : 0);
        m_description = f ? DescribeToleranceFeature(*f) : std::string();
    }
    const BOOL result = CPropertyPage::OnSetActive();
    // With no previous feature there is nothing else to refer to, so both the last-feature and the
    // number choice are closed and only the PCS is left.
    if (!m_wizard.HasPrevious())
        for (const unsigned id : {kRefLast, kLabelLast, kRefNumber, kNumberEdit})
            EnableItem(*this, id, false);
    EnableCharacteristics();
    SyncRadios();
    SetButtons();
    ShowBack(*this, false); // the first page has nothing behind it
    return result;
}

BOOL CVordelPage::OnKillActive()
{
    // The Back button is one control of the sheet used by all pages, so hiding it for this page
    // has to be undone on leaving.
    ShowBack(*this, true);
    return CPropertyPage::OnKillActive();
}

BOOL CVordelPage::OnWizardFinish()
{
    UpdateData(TRUE);
    // A form zone is the spread of the feature's own hits; a recalled or constructed
    // feature has none, and the evaluation would end with nothing added and no word.
    const ent_tp* f = m_wizard.Feature();
    const char* form = FormCharacteristicName(m_wizard.Characteristic());
    if (f && form && !(f->m_hitList && f->m_hitList->GetCount() > 0)) {
        AfxMessageBox(Format("%s is evaluated from the hits of a measured feature. Feature %d has no hits of its "
                             "own (it was recalled or constructed): evaluate it on the feature it was made from.",
                             form, f->m_featureNumber),
                      MB_OK | MB_ICONEXCLAMATION);
        // FALSE keeps the wizard open, so the user can choose another characteristic.
        return FALSE;
    }
    (void)m_wizard.CreateResult();
    return TRUE;
}

// Depends on the reference choice and the datum, so call it after either has changed.
// Characteristic codes start at 1 and radios at 0, hence the code - 1.
void CVordelPage::EnableCharacteristics()
{
    const std::uint32_t set =
        GetCompatibleCharacteristics(m_wizard.ReferenceChoice(), m_wizard.Feature(), m_wizard.Datum());
    for (int code = gdt::kStraightness; code <= gdt::kConcentricity; ++code)
        EnableItem(*this, kFirstCharacteristic + static_cast<unsigned>(code - 1),
                   (set & gdt::CharacteristicBit(code)) != 0);
    EnableItem(*this, kSymmetry, false); // offered by no page
}

// Brings the radios in line with the wizard, which may have changed more than the user clicked: a
// form characteristic, for one, moves the reference back to the PCS.
void CVordelPage::SyncRadios()
{
    // A reference to a feature needs a datum. While none is found the characteristic is cleared,
    // which also removes the later pages. The test against kNone avoids a needless rebuild.
    if (m_wizard.ReferenceChoice() != gdt::kPcsChoice && !m_wizard.Datum() &&
        m_wizard.Characteristic() != gdt::kNone)
        m_wizard.SetCharacteristic(gdt::kNone);
    // The reference choice is used directly as the radio index, so its values must follow the
    // order PCS, last feature, number.
    m_referenceIndex = m_wizard.ReferenceChoice();
    m_characteristicIndex = m_wizard.Characteristic() - 1;
    if (m_hWnd)
        UpdateData(FALSE);
}

// Without a characteristic neither Next nor Finish is offered. If the choice needs no further
// page, as with flatness, this page is the last and shows Finish; otherwise it shows Next.
void CVordelPage::SetButtons()
{
    const int c = m_wizard.Characteristic();
    DWORD flags = 0;
    if (c != gdt::kNone)
        flags = m_wizard.GetPageCount() > 1 ? PSWIZB_NEXT : PSWIZB_FINISH;
    SetButtonsOf(*this, flags);
}

void CVordelPage::OnCharacteristic(UINT id)
{
    if (m_syncing)
        return;
    // Radio 5104 gives 5104 - 5101 + 1 = 4. Symmetry lies inside the message range but above
    // kConcentricity, so it is dropped here.
    const int code = static_cast<int>(id - kFirstCharacteristic) + 1;
    if (code > gdt::kConcentricity)
        return;
    m_wizard.SetCharacteristic(code);
    SyncRadios();
    SetButtons();
    // The page count is read after SetCharacteristic, which has just rebuilt the pages. When there
    // are more pages the click itself moves on; otherwise the user presses Finish.
    if (m_wizard.GetPageCount() > 1)
        PressNext(*this);
}

void CVordelPage::OnReference(UINT id)
{
    if (m_syncing)
        return;
    EnableItem(*this, kNumberEdit, false);
    // The choice must be stored first, since the three refresh calls below read the choice and its
    // datum from the wizard.
    m_wizard.SetReferenceChoice(id == kRefPcs ? gdt::kPcsChoice : gdt::kLastFeatureChoice);
    EnableCharacteristics();
    SyncRadios();
    SetButtons();
}

void CVordelPage::OnNumberChoice()
{
    if (m_syncing)
        return;
    // The edit is enabled before it gets the focus, because a disabled window cannot take it. Its
    // text is then selected, so typing replaces the old number.
    EnableItem(*this, kNumberEdit, true);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kNumberEdit)))) {
        GotoDlgCtrl(edit);
        edit->SetSel(0, -1);
    }
    // Must come before TakeNumber: the wizard ignores a feature number under any other reference
    // choice.
    m_wizard.SetReferenceChoice(gdt::kFeatureNumberChoice);
    TakeNumber();
}

void CVordelPage::OnNumberChange()
{
    if (m_syncing)
        return;
    UpdateData(TRUE);
    TakeNumber();
}

// Runs on each change of the edit, so typing 12 first looks up feature 1. If a number gives no
// datum, SyncRadios clears the characteristic and SetButtons takes Next and Finish away.
void CVordelPage::TakeNumber()
{
    // Read straight from the control, because OnNumberChoice comes here without a transfer.
    // SyncRadios writes m_number back, and a stale value would replace what the user typed.
    m_number = GetDlgItemText(static_cast<int>(kNumberEdit));
    // A fraction counts by its integer part: 12.5 names feature 12.
    m_wizard.SetReferenceFeatureNumber(IsNumberText(m_number) ? std::atoi(m_number.c_str()) : -1);
    EnableCharacteristics();
    SyncRadios();
    SetButtons();
}

// ---- CVordelRefPage ----

BEGIN_MESSAGE_MAP(CVordelRefPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, vordel::kFirstReference, vordel::kFirstReference + 6, OnReference)
END_MESSAGE_MAP()

CVordelRefPage::CVordelRefPage(CVordelWizard& wizard) : CVordelWizardPage(kRefPage, wizard) {}

void CVordelRefPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(kFirstReference), m_index);
}

BOOL CVordelRefPage::OnSetActive()
{
    // Set before the base call, which may already transfer it to the radios. It is -1 until a
    // reference has been chosen.
    m_index = IndexOf(kReferenceCodes, 7, m_wizard.PcsReference());
    const BOOL result = CPropertyPage::OnSetActive();
    const ent_tp* f = m_wizard.Feature();
    const int codes = f ? ReferencePageCodes(m_wizard.Characteristic(), f->m_kind, f->m_planeCode) : 0;
    // The position is tested as well as the bit, so the seventh radio, the origin, stays disabled
    // whatever the codes are.
    for (int i = 0; i < 7; ++i)
        EnableItem(*this, kFirstReference + static_cast<unsigned>(i), i < 6 && (codes & kReferenceCodes[i]) != 0);
    UpdateData(FALSE);
    SetButtons();
    return result;
}

// The page is the last one for a plane's perpendicularity or parallelism, which needs no length;
// it then offers Finish instead of Next. Until a reference is chosen, Finish is shown disabled or
// Next is left off.
void CVordelRefPage::SetButtons()
{
    const bool chosen = m_wizard.PcsReference() != 0;
    const bool last = IsLastPage();
    DWORD flags = PSWIZB_BACK;
    if (chosen)
        flags |= last ? PSWIZB_FINISH : PSWIZB_NEXT;
    else if (last)
        flags |= PSWIZB_DISABLEDFINISH;
    SetButtonsOf(*this, flags);
}

void CVordelRefPage::OnReference(UINT id)
{
    // Also clears the angle reference in the wizard, so for a line the plane must be chosen again
    // on the next page.
    m_wizard.SetPcsReference(kReferenceCodes[id - kFirstReference]);
    UpdateData(TRUE);
    SetButtons();
    if (!IsLastPage())
        PressNext(*this);
}

BOOL CVordelRefPage::OnWizardFinish()
{
    (void)m_wizard.CreateResult();
    return TRUE;
}

// ---- CVordelAngRefPage ----

BEGIN_MESSAGE_MAP(CVordelAngRefPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, vordel::kFirstAnglePlane, vordel::kFirstAnglePlane + 2, OnAnglePlane)
END_MESSAGE_MAP()

CVordelAngRefPage::CVordelAngRefPage(CVordelWizard& wizard) : CVordelWizardPage(kAngRefPage, wizard) {}

void CVordelAngRefPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(kFirstAnglePlane), m_index);
}

BOOL CVordelAngRefPage::OnSetActive()
{
    m_index = IndexOf(kAnglePlaneCodes, 3, m_wizard.AngleReference());
    const BOOL result = CPropertyPage::OnSetActive();
    // Only the two planes that contain the chosen axis can carry the angle: for the X axis these
    // are XY and ZX. Any other reference leaves all three radios disabled.
    int planes = 0;
    switch (m_wizard.PcsReference()) {
    case gdt::kRefXAxis: planes = gdt::kRefXY | gdt::kRefZX; break;
    case gdt::kRefYAxis: planes = gdt::kRefXY | gdt::kRefYZ; break;
    case gdt::kRefZAxis: planes = gdt::kRefZX | gdt::kRefYZ; break;
    default: break;
    }
    for (int i = 0; i < 3; ++i)
        EnableItem(*this, kFirstAnglePlane + static_cast<unsigned>(i), (planes & kAnglePlaneCodes[i]) != 0);
    UpdateData(FALSE);
    // Finish is not needed here, because BuildPages puts the line entry page behind this one.
    SetButtonsOf(*this, m_wizard.AngleReference() != 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
    return result;
}

void CVordelAngRefPage::OnAnglePlane(UINT id)
{
    m_wizard.SetAngleReference(kAnglePlaneCodes[id - kFirstAnglePlane]);
    m_index = static_cast<int>(id - kFirstAnglePlane);
    SetButtonsOf(*this, PSWIZB_BACK | PSWIZB_NEXT);
    PressNext(*this);
}

// ---- CVordelEntryPage ----

BEGIN_MESSAGE_MAP(CVordelEntryPage, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, vordel::kLength, vordel::kWidth, OnEdit)
END_MESSAGE_MAP()

CVordelEntryPage::CVordelEntryPage(unsigned templateId, CVordelWizard& wizard)
    : CVordelWizardPage(templateId, wizard)
{
}

// Each angle is tied to one of the two planes other than the reference plane: m_bit1 and m_bit2
// hold their codes and the labels name them. String 1202 goes with XY, 1203 with ZX and 1204 with
// YZ, as in the line page's note, so change a bit and its label together. With no plane as
// reference, both bits are 0 and the labels empty.
void CVordelEntryPage::SetLabels()
{
    m_bit1 = m_bit2 = 0;
    m_angle1Label = m_angle2Label = m_lengthLabel = m_widthLabel = std::string();
    switch (m_wizard.PcsReference()) {
    case gdt::kRefXY:
        m_bit1 = gdt::kRefYZ, m_bit2 = gdt::kRefZX;
        m_angle1Label = LoadString(1204), m_angle2Label = LoadString(1203);
        m_lengthLabel = LoadString(1039), m_widthLabel = LoadString(1040);
        break;
    case gdt::kRefYZ:
        m_bit1 = gdt::kRefXY, m_bit2 = gdt::kRefZX;
        m_angle1Label = LoadString(1202), m_angle2Label = LoadString(1203);
        m_lengthLabel = LoadString(1040), m_widthLabel = LoadString(1041);
        break;
    case gdt::kRefZX:
        m_bit1 = gdt::kRefXY, m_bit2 = gdt::kRefYZ;
        m_angle1Label = LoadString(1202), m_angle2Label = LoadString(1204);
        m_lengthLabel = LoadString(1041), m_widthLabel = LoadString(1039);
        break;
    default:
        break;
    }
}

void CVordelEntryPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Four templates share this class, so a control is exchanged only if the page's template has
    // it. The length edit is in all four.
    const unsigned t = m_nIDTemplate;
    DDX_Text(pDX, static_cast<int>(kLength), m_length);
    if (t == kLinePage) {
        // The note is display only: it is built from the wizard on each transfer, and what a save
        // reads back into it is dropped.
        std::string note;
        switch (m_wizard.AngleReference()) {
        case gdt::kRefXY: note = LoadString(1202); break;
        case gdt::kRefYZ: note = LoadString(1204); break;
        case gdt::kRefZX: note = LoadString(1203); break;
        default: break;
        }
        DDX_Text(pDX, static_cast<int>(kAngle1), m_angle1);
        DDX_Text(pDX, static_cast<int>(kPlaneNote), note);
    }
    if (t == kPlanePage || t == kCylPage) {
        DDX_Text(pDX, static_cast<int>(kAngle1), m_angle1);
        DDX_Text(pDX, static_cast<int>(kAngle2), m_angle2);
        DDX_Text(pDX, static_cast<int>(kAngle1Label), m_angle1Label);
        DDX_Text(pDX, static_cast<int>(kAngle2Label), m_angle2Label);
    }
    if (t == kPlanePage) {
        DDX_Text(pDX, static_cast<int>(kWidth), m_width);
        DDX_Text(pDX, static_cast<int>(kLengthLabel), m_lengthLabel);
        DDX_Text(pDX, static_cast<int>(kWidthLabel), m_widthLabel);
    }
}

// One angle is enough for a plane or a cylinder. Length and width are optional on the plane page,
// but the line and cylinder pages need the length.
bool CVordelEntryPage::IsComplete() const
{
    const bool anyAngle = IsNumberText(m_angle1) || IsNumberText(m_angle2);
    switch (m_nIDTemplate) {
    case kLinePage: return IsNumberText(m_length) && IsNumberText(m_angle1);
    case kPlanePage: return anyAngle;
    case kCylPage: return IsNumberText(m_length) && anyAngle;
    default: return IsNumberText(m_length);
    }
}

void CVordelEntryPage::UpdateWizardButtons()
{
    // An entry page is the last one BuildPages adds, so it offers Finish and not Next.
    SetButtonsOf(*this, PSWIZB_BACK | (IsComplete() ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH));
}

BOOL CVordelEntryPage::OnSetActive()
{
    // Done on each activation, because the user may have gone back and chosen another PCS
    // reference.
    SetLabels();
    const BOOL result = CPropertyPage::OnSetActive();
    UpdateData(FALSE);
    UpdateWizardButtons();
    return result;
}

void CVordelEntryPage::OnEdit(UINT)
{
    // IsComplete tests the members, not the controls, so the text has to be fetched first.
    UpdateData(TRUE);
    UpdateWizardButtons();
}

BOOL CVordelEntryPage::OnWizardFinish()
{
    UpdateData(TRUE);
    const ent_tp* f = m_wizard.Feature();
    const double unit = f ? f->GetUnitScale() : 1.0;
    // Typed lengths are divided by the feature's unit scale: with a scale of 25.4, an entry of
    // 50.8 is stored as 2.0. Blank or non-numeric text becomes 0.0.
    auto length = [&](const std::string& text) { return IsNumberText(text) ? TextToDouble(text) / unit : 0.0; };
    auto angle = [&](const std::string& text) {
        if (!IsNumberText(text))
            return 0.0;
        return f ? ParseAngle(text, f->m_formatFlags) : TextToDouble(text);
    };
    m_wizard.m_length = length(m_length);
    switch (m_nIDTemplate) {
    case kLinePage:
        m_wizard.m_angleMask = m_wizard.AngleReference();
        m_wizard.m_firstAngle = angle(m_angle1);
        break;
    case kPlanePage:
    case kCylPage:
        // The mask tells an angle typed as 0 from one left blank, as both are stored as 0.0. With
        // reference XY and only the second angle filled in, the mask is kRefZX alone.
        m_wizard.m_angleMask = (IsNumberText(m_angle1) ? m_bit1 : 0) | (IsNumberText(m_angle2) ? m_bit2 : 0);
        m_wizard.m_firstAngle = angle(m_angle1);
        m_wizard.m_secondAngle = angle(m_angle2);
        if (m_nIDTemplate == kPlanePage)
            m_wizard.m_width = length(m_width);
        break;
    default:
        break;
    }
    (void)m_wizard.CreateResult();
    return TRUE;
}
