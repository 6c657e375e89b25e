/*
 * Edits the rack's motion points, speed and blending, and carries them between the profile and the
 * page. m_points holds all four sets for the six bays, while the 18 cells show only the set named
 * by m_shown. Cells must therefore go through StoreCells before ShowSet overwrites them.
 * OnSetActive loads everything, and Save writes it back on Next, on Finish and when the page loses
 * activation. Texts are checked before they are converted, because atof would quietly accept the
 * leading part of a malformed number.
 */
#include "probes/stylus_scr200_geo.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Id of the page that Next leads to.
constexpr UINT kRackSetupPage = 4049;

const CDialogTemplateRegistration kMotionPathTemplate(StylusSCR200Geo::IDD, [] {
    using namespace dlg;
    using P = StylusSCR200Geo;
    // The cells run row by row, so the index is bay * 3 + axis with both from 0: Y of bay 4 is
    // index 10. The ids jump from 5252 to 5028 between bays 2 and 3, so a control has to be looked
    // up in kCells and not computed.
    Grid cells(4, {Label("Bay"), Label("X"), Label("Y"), Label("Z"),
                   Label("1"), Edit(P::kCells[0]).Width(90), Edit(P::kCells[1]).Width(90), Edit(P::kCells[2]).Width(90),
                   Label("2"), Edit(P::kCells[3]), Edit(P::kCells[4]), Edit(P::kCells[5]),
                   Label("3"), Edit(P::kCells[6]), Edit(P::kCells[7]), Edit(P::kCells[8]),
                   Label("4"), Edit(P::kCells[9]), Edit(P::kCells[10]), Edit(P::kCells[11]),
                   Label("5"), Edit(P::kCells[12]), Edit(P::kCells[13]), Edit(P::kCells[14]),
                   Label("6"), Edit(P::kCells[15]), Edit(P::kCells[16]), Edit(P::kCells[17]),
                   Label("Shift"), Edit(P::kDeltaX), Edit(P::kDeltaY), Edit(P::kDeltaZ)});
    return CDialogTemplate(
        P::IDD, "SCR200 Motion Path",
        Column{Static(P::kPrompt).Size(460, 36),
               Row{Column{Push(P::kNominals, "Bay &Nominals"), Push(P::kLoadStaging, "&Load Staging"),
                          Push(P::kPickUpStaging, "Pickup &Staging"), Push(P::kPickUpPosition, "Pickup &Position"),
                          Push(P::kUpdate, "Update")},
                   cells, Stretch()},
               Row{Static(P::kSpeedLabel).Width(200), Edit(P::kSpeed).Width(60), Check(P::kBlend, "Move Blending"),
                   Stretch()}},
        WS_CHILD);
});

std::string Cell(double value)
{
    // Three decimals are all a cell carries: 1.23456 is shown as 1.235, and StoreCells puts the
    // shown number back into the point.
    return Format("%.*lf", 3, value);
}

bool BlankOrNumber(const std::string& text)
{
    // Spaces and tabs alone count as blank. Any other text has to parse as a number to its very
    // end.
    double value = 0.0;
    return text.find_first_not_of(" \t") == std::string::npos || ParseWholeNumber(text, value);
}

} // namespace

// kNominals is 26 and lies outside the range 4 to 6 of the other set buttons. It gets a range of
// one id so that OnShowSet still receives the id.
BEGIN_MESSAGE_MAP(StylusSCR200Geo, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, StylusSCR200Geo::kLoadStaging, StylusSCR200Geo::kPickUpPosition, OnShowSet)
    ON_CONTROL_RANGE(BN_CLICKED, StylusSCR200Geo::kNominals, StylusSCR200Geo::kNominals, OnShowSet)
    ON_BN_CLICKED(StylusSCR200Geo::kUpdate, OnUpdate)
END_MESSAGE_MAP()

void StylusSCR200Geo::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The texts are exchanged as plain strings; turning them into numbers waits until
    // TextsAreNumbers has passed them.
    for (int i = 0; i < 18; ++i)
        DDX_Text(pDX, static_cast<int>(kCells[i]), m_cells[i]);
    DDX_Text(pDX, static_cast<int>(kDeltaX), m_delta[0]);
    DDX_Text(pDX, static_cast<int>(kDeltaY), m_delta[1]);
    DDX_Text(pDX, static_cast<int>(kDeltaZ), m_delta[2]);
    DDX_Text(pDX, static_cast<int>(kSpeed), m_speedText);
    DDX_Text(pDX, static_cast<int>(kSpeedLabel), m_speedLabel);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_prompt);
    DDX_Check(pDX, static_cast<int>(kBlend), m_blend);
}

Vec3& StylusSCR200Geo::Point(int bay, Set set)
{
    // The bay counts from 0 here, unlike in the profile functions. The result is a reference into
    // m_points, so StoreCells can assign through it.
    BayPoints& b = m_points[bay];
    switch (set) {
    case Set::LoadStaging: return b.loadStaging;
    case Set::PickUpStaging: return b.pickUpStaging;
    case Set::PickUpPosition: return b.pickUpPosition;
    case Set::Nominal: break;
    }
    return b.nominal;
}

void StylusSCR200Geo::ReadBayPoints()
{
    // The same defaults as the rack's moves use: the page shows what the rack will do.
    const double f = UnitScale();
    // Profile bays 1 to 6 go to slots 0 to 5. The leading :: selects the free function; without it
    // the name would find this member, which takes no arguments.
    for (int bay = 1; bay <= 6; ++bay)
        m_points[bay - 1] = ::ReadBayPoints(bay, f);
}

void StylusSCR200Geo::WriteBayPoints()
{
    // Writes m_points as it stands, so edits still in the cells have to be stored first, as Save
    // does.
    const double f = UnitScale();
    const RackType type = ConfiguredRackType();
    for (int bay = 1; bay <= 6; ++bay)
        (void)::WriteBayPoints(type, bay, m_points[bay - 1], f);
}

void StylusSCR200Geo::ShowSet(Set set)
{
    // Overwrites all 18 cells. Setting m_shown last records which set the next StoreCells has to
    // fill.
    for (int bay = 0; bay < 6; ++bay)
        for (int i = 0; i < 3; ++i)
            m_cells[bay * 3 + i] = Cell(Point(bay, set)[i]);
    m_shown = set;
}

bool StylusSCR200Geo::TextsAreNumbers()
{
    // "1,5" would move the rack to 1 and "abc" to 0: such a text keeps the page as it is.
    if (GetSafeHwnd()) {
        // With a window the edits themselves are checked, since the members receive the typed text
        // only in the UpdateData(TRUE) that follows a passed check.
        std::vector<int> ids(std::begin(kCells), std::end(kCells));
        ids.insert(ids.end(), {kDeltaX, kDeltaY, kDeltaZ, kSpeed});
        return CheckNumberTexts(this, ids);
    }
    // Without a window the members are the only texts there are, and the first bad one ends the
    // check with the same outcome.
    std::vector<const std::string*> texts;
    for (const std::string& t : m_cells)
        texts.push_back(&t);
    for (const std::string& t : m_delta)
        texts.push_back(&t);
    texts.push_back(&m_speedText);
    for (const std::string* t : texts) {
        if (!BlankOrNumber(*t)) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            return false;
        }
    }
    return true;
}

void StylusSCR200Geo::StoreCells()
{
    // A blank cell stores 0.
    for (int bay = 0; bay < 6; ++bay)
        for (int i = 0; i < 3; ++i)
            Point(bay, m_shown)[i] = std::atof(m_cells[bay * 3 + i].c_str());
}

BOOL StylusSCR200Geo::OnSetActive()
{
    // Without the set-up by measurement in the sheet, this page ends it.
    SetButtons(PSWIZB_BACK | (SheetHasPage(kRackSetupPage) ? PSWIZB_NEXT : PSWIZB_FINISH));
    const double f = UnitScale();
    ReadBayPoints();
    const int speed = GetProfileInt("PROBE SYSTEM", "SCR200 Speed", 2);
    m_speedText = Format("%.*lf", 0, speed * f);
    m_blend = GetProfileInt("SCR200", "SCR200 Blend", 0) != 0 ? 1 : 0;
    // Needs the points read above.
    ShowSet(Set::Nominal);
    g_globalData.Options().SetAutoDirection(false);
    // The limits 2 and 20 are scaled like the speed itself: with a factor of 25.4 the label reads
    // 51 to 508.
    m_speedLabel = "SCR200 Speed " + Format("%.*lf", 0, 2 * f) + " to " + Format("%.*lf", 0, 20 * f);
    if (GetSafeHwnd())
        UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void StylusSCR200Geo::OnShowSet(UINT id)
{
    struct Choice {
        UINT id;
        Set set;
        const char* prompt;
    };
    static const Choice kChoices[] = {
        {kNominals, Set::Nominal, "Enter the nominal Bay values in the SCR Coordinate System.."},
        {kLoadStaging, Set::LoadStaging,
         "Enter the SCR coordinate values for the staging position to enter a SCR200 bay."},
        {kPickUpStaging, Set::PickUpStaging, "Enter the nominal Staging values in the SCR Coordinate System.."},
        {kPickUpPosition, Set::PickUpPosition,
         "Enter the SCR nominal coordinates for the Load / PickUp standoff position."},
    };
    for (const Choice& c : kChoices) {
        if (c.id != id)
            continue;
        // The order of steps matters: check, fetch, store into the old set, then show the new one.
        // Pressing Load Staging while the nominals are shown stores the cells as nominals, because
        // m_shown changes only in ShowSet. A rejected text leaves the set and the edits in place.
        if (!TextsAreNumbers())
            return;
        if (GetSafeHwnd())
            UpdateData(TRUE);
        StoreCells();
        ShowSet(c.set);
        m_prompt = c.prompt;
        if (GetSafeHwnd())
            UpdateData(FALSE);
    }
}

void StylusSCR200Geo::OnUpdate()
{
    if (!TextsAreNumbers())
        return;
    if (GetSafeHwnd())
        UpdateData(TRUE);
    // Each shift is added to its column in all six bays, for the shown set only: an X shift of 0.5
    // turns 12.000 into 12.500. An empty shift skips its axis.
    for (int axis = 0; axis < 3; ++axis) {
        if (m_delta[axis].empty())
            continue;
        const double delta = std::atof(m_delta[axis].c_str());
        for (int bay = 0; bay < 6; ++bay)
            m_cells[bay * 3 + axis] = Cell(std::atof(m_cells[bay * 3 + axis].c_str()) + delta);
    }
    StoreCells();
    ShowSet(m_shown);
    // Emptied so that a second press of Update does not add the same shift again.
    for (std::string& d : m_delta)
        d.clear();
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

bool StylusSCR200Geo::Save()
{
    if (!TextsAreNumbers())
        return false;
    if (GetSafeHwnd())
        UpdateData(TRUE);
    // Covers the shown set only; the other sets were stored when the page switched away from them.
    StoreCells();
    WriteBayPoints();
    const double f = UnitScale();
    const int speed = static_cast<int>(std::trunc(std::atoi(m_speedText.c_str()) / f));
    (void)WriteProfileInt("PROBE SYSTEM", "SCR200 Speed", speed);
    (void)WriteProfileInt("SCR200", "SCR200 Blend", m_blend ? 1 : 0);
    return true;
}

BOOL StylusSCR200Geo::OnKillActive()
{
    // FALSE keeps the page active, so the operator can correct the text.
    if (!Save())
        return FALSE;
    return CPropertyPage::OnKillActive();
}

LRESULT StylusSCR200Geo::OnWizardNext()
{
    // -1 keeps the wizard on this page.
    if (!Save())
        return -1;
    return GoTo(kRackSetupPage, m_prompt);
}

BOOL StylusSCR200Geo::OnWizardFinish()
{
    if (!Save())
        return FALSE;
    return CPropertyPage::OnWizardFinish();
}
