/*
 * Turns one coordinate system into strings and shows them. Init finds the fixture slot or table
 * entry, copies its numbers and stores them as text, and DoDataExchange moves the text to the
 * controls. Up and Down change m_number and go through ShowEntry, which runs Init again and
 * refreshes the window. Init must succeed before DoModal, because the window shows nothing but the
 * stored strings.
 */
#include "geometry/coordsys/cs_details.h"

#include "geometry/coordsys/fcs_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

void RegisterCsDetailsTemplate()
{
    // The static local registers the template once, when the first dialog is constructed.
    static const CDialogTemplateRegistration registration(CCsDetails::IDD, [] {
        using namespace dlg;
        using T = CCsDetails;
        auto value = [](UINT id) { return Static(id).Width(90); };
        return CDialogTemplate{T::IDD, "Coordinate System Details", Column{
            Static(T::kInformation).Width(330),
            Group(T::kVectorGroup, "PCS Vectors",
                  Grid(4, {Label("X Axis"), value(T::kFirstAxisValue), value(T::kFirstAxisValue + 1),
                           value(T::kFirstAxisValue + 2), Label("Y Axis"), value(T::kFirstAxisValue + 3),
                           value(T::kFirstAxisValue + 4), value(T::kFirstAxisValue + 5), Label("Z Axis"),
                           value(T::kFirstAxisValue + 6), value(T::kFirstAxisValue + 7),
                           value(T::kFirstAxisValue + 8)})),
            Group("Current PCS Origin in MCS",
                  Grid(3, {Label("X"), Label("Y"), Label("Z"), value(T::kOriginX), value(T::kOriginX + 1),
                           value(T::kOriginX + 2)})),
            Row{Push(T::kUp, "&Up"), Push(T::kDown, "&Down"), Stretch(), DefPush(IDOK, "&Return")},
        }};
    });
}

std::string Shown(double value)
{
    // The asterisk takes the number of decimals from the display settings at each call; with 4
    // set, 1.5 becomes "1.5000".
    return Format("%.*lf", g_globalData.Display().Precision(), value);
}

} // namespace

CCsDetails::CCsDetails(CWnd* parent) : CDialogDefault(IDD, parent)
{
    RegisterCsDetailsTemplate();
}

BEGIN_MESSAGE_MAP(CCsDetails, CDialogDefault)
    ON_BN_CLICKED(CCsDetails::kUp, OnUp)
    ON_BN_CLICKED(CCsDetails::kDown, OnDown)
END_MESSAGE_MAP()

bool CCsDetails::Init(int mode, int number)
{
    // Numbers are gathered in locals and members are written only after the checks pass. A refused
    // call thus leaves the former values intact, which ShowEntry relies on.
    double origin[3] = {};
    double rows[3][3] = {};
    if (mode == kFcsMode) {
        // Slot 0 means that no slot carries this number.
        const int slot = FindFcsSlot(number);
        if (slot == 0)
            return false;
        const std::string label = FcsLabel(slot);
        if (label == kFcsNotAssigned)
            return false;
        ReadFcs(slot, origin, rows);
        m_information = label;
        m_vectorCaption = LoadResString(1599);
    } else if (mode == kPcsMode) {
        // The last test guards the array index itself: number 1400 reads entry 400.
        if (number < kFirstPcsNumber || number > kLastPcsNumber || number - kFirstPcsNumber >= kPcsTableSize)
            return false;
        const view_tp& entry = Pcs().Entry(number - kFirstPcsNumber);
        for (int i = 0; i < 3; ++i) {
            origin[i] = entry.m_origin[i];
            for (int j = 0; j < 3; ++j)
                rows[i][j] = entry.m_axes[i][j];
        }
        // The resource text must take two integers in this order, first the serial and then the
        // table position.
        m_information = Format(LoadResString(771).c_str(), entry.m_serial, number - kFirstPcsNumber);
    } else {
        return false;
    }
    m_mode = mode;
    m_number = number;
    for (int i = 0; i < 3; ++i) {
        m_origin[i] = Shown(origin[i]);
        // Rows are laid out one after another: row 1, column 2 is element 5, shown in control
        // 5292.
        for (int j = 0; j < 3; ++j)
            m_axisValues[3 * i + j] = Shown(rows[i][j]);
    }
    return true;
}

BOOL CCsDetails::OnInitDialog()
{
    const BOOL result = CDialogDefault::OnInitDialog();
    // Only table entries have neighbours to step to.
    for (UINT id : {kUp, kDown})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(m_mode == kPcsMode ? SW_SHOW : SW_HIDE);
    return result;
}

void CCsDetails::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kInformation, m_information);
    DDX_Text(pDX, kVectorGroup, m_vectorCaption);
    for (UINT i = 0; i < 9; ++i)
        DDX_Text(pDX, kFirstAxisValue + i, m_axisValues[i]);
    for (UINT i = 0; i < 3; ++i)
        DDX_Text(pDX, kOriginX + i, m_origin[i]);
}

void CCsDetails::ShowEntry()
{
    // A number outside the table keeps the values shown.
    if (Init(kPcsMode, m_number) && GetSafeHwnd())
        UpdateData(FALSE);
}

void CCsDetails::OnUp()
{
    // The number may go one past the end, to 1401, where Init refuses and the display stays on
    // entry 400. The next Down then returns to 1400.
    if (m_number <= kLastPcsNumber)
        ++m_number;
    ShowEntry();
}

void CCsDetails::OnDown()
{
    --m_number;
    // At the lower end the number is held at 1000, so entry 0 is simply shown again.
    if (m_number < kFirstPcsNumber)
        m_number = kFirstPcsNumber;
    ShowEntry();
}
