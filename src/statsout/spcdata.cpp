/*
 * Runs the dialog that edits one characteristic of the statistics database: nominal, tolerances,
 * subgroup settings and control limits. Numbers travel as text: FillSpcDataFromHeader formats the
 * header's values into the dialog's strings, DoDataExchange moves them to and from the controls,
 * OnOK refuses text that is not a number, and StoreSpcDataToHeader parses the rest back. The
 * change handlers share m_loading, which silences them while code fills the controls. Filling and
 * SetDatabase belong before the dialog opens, storing after it closed with OK.
 */
#include "statsout/spcdata.h"

#include "model/ent_tp.h"
#include "model/record_copy.h"
#include "model/record_list.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <cstdlib>

namespace {

// Stands in a field for "no number given". OnOK lets it pass in the fields that may be blank, and
// Stored turns it into 0.
constexpr char kAuto[] = "< Auto >";
constexpr char kNotCapturing[] = "Varnoq is not capturing this feature attribute.";

// A static object, so the template is registered before main runs. The control ids here are the
// ones the exchange and the handlers look up. Delete starts hidden and the limit captions start
// empty until OnInitDialog sets them.
const CDialogTemplateRegistration kSpcdataTemplate(spcdata::IDD, [] {
    using namespace dlg;
    using D = spcdata;
    // The blank after \xA9 ends the escape; a letter from A to F or a digit right behind it would
    // be read as part of the code.
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Data Characteristics", Column{
        Row{Label("Characteristic Name:"), Edit(D::kName).Width(160), Static(D::kLabel).Width(60), Stretch()},
        Grid{3, {Label("Nominal Value"), Label("(+) Plus"), Label("(-) minus"),
                 Edit(D::kNominal).Width(100), Edit(D::kPlus).Width(100), Edit(D::kMinus).Width(100)}},
        Row{Label("Subgroup Size:"), Edit(D::kSubgroupSize).Width(50), Label("Subgroup Lookback:"),
            Edit(D::kLookback).Width(50), Stretch()},
        Group("", Column{Check(D::kManualLimits, ""),
                         Row{Static(D::kUpperCaption).Width(130), Edit(D::kUpperLimit).Width(100), Stretch()},
                         Row{Static(D::kLowerCaption).Width(130), Edit(D::kLowerLimit).Width(100), Stretch()}}),
        Static(D::kNotCapturedText).Width(320),
        Static(D::kBottomText),
        Row{Push(D::kClearData, "&Clear Data"), Push(D::kDelete, "Delete").Hidden(), Stretch(), DefPush(IDOK, "OK"),
            Push(IDCANCEL, "Cancel")},
    });
});

// Lenient on purpose of use while typing: it reads the number a text starts with and gives 0 for a
// lone sign or an empty field. Values to be kept go through Stored instead.
double Decimal(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A stored value: the number the text is, or 0 for "< Auto >", an empty text or one that
// is not a number (OK has refused those where the operator types).
double Stored(const std::string& text)
{
    double value = 0.0;
    return ParseWholeNumber(text, value) ? value : 0.0;
}

// The text is what gets parsed again on storing, so the precision decides how many digits survive:
// 0.12345 at precision 3 becomes "0.123".
std::string Fixed(int precision, double value)
{
    return Format("%.*lf", precision, value);
}

// The carried limit texts in member order and the header values they stand for (values
// 8, 9, 5 and 4 of the record); the same table both ways keeps every value where it was.
double CVarnoqObject::*const kCarried[4] = {&CVarnoqObject::m_limit3Upper, &CVarnoqObject::m_limit3Lower,
                                           &CVarnoqObject::m_limit1Lower, &CVarnoqObject::m_limit1Upper};

} // namespace

IMPLEMENT_DYNAMIC(spcdata, CDialog)

BEGIN_MESSAGE_MAP(spcdata, CDialog)
    ON_EN_CHANGE(spcdata::kPlus, OnChangePlus)
    ON_EN_CHANGE(spcdata::kNominal, OnChangeNominal)
    ON_BN_CLICKED(spcdata::kDelete, OnDelete)
    ON_BN_CLICKED(spcdata::kManualLimits, OnManualLimits)
    ON_BN_CLICKED(spcdata::kClearData, OnClearData)
END_MESSAGE_MAP()

spcdata::spcdata(CWnd* parent) : CDialog(IDD, parent) {}

// These texts become part of the default name that SetCharacteristic builds, and the name is the
// database key. Changing one gives new characteristics a different key from those already stored.
const char* spcdata::CodeLabel(char code)
{
    switch (code) {
    case '2': return "D";
    case '4': return "R";
    case '6': return "X";
    case '9': return "Y";
    case '8': return "Z";
    case 'A': case 'J': return "AX/Y";
    case 'B': case 'K': return "AY/Z";
    case 'C': case 'L': return "AZ/X";
    case 'G': return "GDT";
    case 'H': return "Angle ";
    case 'I': return "Incl Ang";
    case 'P': return "Pol-Ang";
    case 'R': return "Pol-R";
    case 'T': return "Vordel";
    default: return "?";
    }
}

// Feature 12 with code '6' gets the name "12 X". FillSpcDataFromHeader replaces this name with the
// stored one, so it has to run after this call to win. The value text is kept for its sign, which
// OnChangeNominal looks at.
void spcdata::SetCharacteristic(int featureNumber, const std::string& valueText, double nominal, char code)
{
    m_featureNumber = featureNumber;
    m_valueText = valueText;
    m_rowNominal = nominal;
    m_label = CodeLabel(code);
    m_name = Format("%d %s", featureNumber, m_label.c_str());
}

// The database is kept as a bare pointer and read in OnOK, so it must outlive the dialog's run.
// With null the duplicate check is skipped. ownName is the one existing name the dialog may keep.
void spcdata::SetDatabase(const CVarnoqDb* database, const std::string& ownName)
{
    m_database = database;
    m_ownName = ownName;
}

void spcdata::CopySpcTags(ent_tp* target, const ent_tp* source)
{
    // The target's list is freed before the source is read, so copying a feature onto itself would
    // read tags that are already gone.
    if (!target || !source || target == source)
        return;
    FreeRecordList(&target->m_spcTagList, 'S');
    target->m_spcTagList = CopySpcTagList(source->m_spcTagList);
}

BOOL spcdata::OnInitDialog()
{
    // The base class fills the controls, which raises change messages. Unmuted, OnChangePlus would
    // replace a loaded minus of "-0.002" with the negated plus.
    m_loading = true;
    CDialog::OnInitDialog();
    if (CWnd* name = GetDlgItem(kName))
        name->EnableWindow(m_nameEditable != 0);
    if (CWnd* button = GetDlgItem(kDelete))
        button->ShowWindow(m_showDelete ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kUpperCaption, "Upper Control Limit:");
    SetDlgItemText(kLowerCaption, "Lower Control Limit:");
    SetDlgItemText(kManualLimits, "Use Manual Control Limits (Xbar)");
    ShowDeleteState();
    EnableLimits();
    m_loading = false;
    return TRUE;
}

// The tolerance and limit fields are exchanged as plain strings, so any text gets through here and
// OnOK does the checking. The carried limits have no control and keep their loaded values unless
// Clear Data resets them.
void spcdata::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kName, m_name);
    DDX_Text(pDX, kLabel, m_label);
    DDX_Text(pDX, kNominal, m_nominal);
    DDX_Text(pDX, kPlus, m_plus);
    DDX_Text(pDX, kMinus, m_minus);
    DDX_Text(pDX, kUpperLimit, m_upperLimit);
    DDX_Text(pDX, kLowerLimit, m_lowerLimit);
    DDX_Text(pDX, kLookback, m_lookback);
    DDX_Text(pDX, kSubgroupSize, m_subgroupSize);
    DDX_Check(pDX, kManualLimits, m_manualLimits);
}

void spcdata::ShowDeleteState()
{
    if (m_showDelete)
        SetDlgItemText(kDelete, m_notCaptured ? "Clr Delete" : "Delete");
    SetDlgItemText(kNotCapturedText, m_notCaptured ? kNotCapturing : "");
}

// Only greys the fields. Their texts stay in place and are still stored when the box is off.
void spcdata::EnableLimits()
{
    for (UINT id : {kUpperLimit, kLowerLimit, kUpperCaption, kLowerCaption})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(m_manualLimits != 0);
}

// Each edit of the plus field overwrites the minus field: "0.005" gives "-0.005000". An unequal
// minus must therefore be typed after the plus.
void spcdata::OnChangePlus()
{
    if (m_loading)
        return;
    m_plus = GetDlgItemText(kPlus);
    // 0 - v, not -v: a plus of 0 gives "0.000000", not "-0.000000".
    m_minus = Format("%lf", 0.0 - Decimal(m_plus));
    SetDlgItemText(kMinus, m_minus);
}

void spcdata::OnChangeNominal()
{
    if (m_loading)
        return;
    m_nominal = GetDlgItemText(kNominal);
    // The first digit typed for a negative feature value starts a negative nominal.
    if (m_nominal.size() != 1 || m_nominal == "+" || m_nominal == "-" || Decimal(m_valueText) >= 0.0)
        return;
    m_nominal.insert(m_nominal.begin(), '-');
    m_loading = true;
    SetDlgItemText(kNominal, m_nominal);
    m_loading = false;
    // Setting the text moves the caret to the front, so it is put back behind the digit where
    // typing continues.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kNominal)))
        edit->SetSel(static_cast<int>(m_nominal.size()), static_cast<int>(m_nominal.size()));
}

// Flips a flag and nothing more; a second click takes it back. It reaches the header only through
// StoreSpcDataToHeader.
void spcdata::OnDelete()
{
    m_notCaptured = !m_notCaptured;
    ShowDeleteState();
}

void spcdata::OnManualLimits()
{
    m_manualLimits = IsDlgButtonChecked(kManualLimits) ? 1 : 0;
    EnableLimits();
}

void spcdata::OnClearData()
{
    // Reads the controls first, because the UpdateData(FALSE) below writes every member back and
    // would otherwise undo a name or check mark the operator has just changed.
    UpdateData(TRUE);
    m_nominal.clear();
    m_plus.clear();
    m_minus.clear();
    m_lookback = 1;
    m_subgroupSize = 1;
    m_upperLimit = m_lowerLimit = kAuto;
    m_carriedLimits.fill(kAuto);
    // Emptying the plus field would otherwise run OnChangePlus, which would put "0.000000" into
    // the minus field just cleared.
    m_loading = true;
    UpdateData(FALSE);
    m_loading = false;
}

// Works from cheap checks to the database lookup and leaves the dialog open at the first one that
// fails. After Clear Data the nominal is empty, so OK does nothing until one is entered.
void spcdata::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_subgroupSize <= 0 || m_nominal.empty())
        return;
    // Every typed value must be a whole finite number: a text such as "1,5" or "inf" would
    // be stored as another number, or as one that makes the database unreadable.
    struct Typed {
        UINT id;
        const std::string& text;
        const char* name;
        bool mayBeBlank;
    };
    // The table refers to the members and doesn't copy them, so it sees the texts UpdateData has
    // just read. Only the nominal must hold a number; the other four may be blank or "< Auto >".
    const Typed typed[] = {
        {kNominal, m_nominal, "nominal", false},
        {kPlus, m_plus, "plus tolerance", true},
        {kMinus, m_minus, "minus tolerance", true},
        {kUpperLimit, m_upperLimit, "upper control limit", true},
        {kLowerLimit, m_lowerLimit, "lower control limit", true},
    };
    for (const Typed& t : typed) {
        double value = 0.0;
        if (ParseWholeNumber(t.text, value) || (t.mayBeBlank && (IsBlank(t.text) || t.text == kAuto)))
            continue;
        AfxMessageBox(Format("The %s \"%s\" is not a number. Enter a number such as 0.005.", t.name, t.text.c_str()),
                      MB_ICONEXCLAMATION);
        // Puts the cursor in the refused field with its whole text selected, so the next key
        // replaces it.
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(t.id))) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
        return;
    }
    // The name is the header's key: an empty one or another header's would lose data.
    if (m_name.empty() || (m_database && m_name != m_ownName && m_database->FindFeature(m_name))) {
        AfxMessageBox(m_name.empty() ? std::string("Enter a characteristic name.")
                                     : Format("The statistics database already holds a characteristic named "
                                              "\"%s\". Choose another name.",
                                              m_name.c_str()),
                      MB_ICONEXCLAMATION);
        return;
    }
    // Closes directly, since the base class's OnOK would read all the controls a second time.
    EndDialog(IDOK);
}

// Call it before the dialog opens: OnInitDialog reads m_showDelete to decide whether the Delete
// button appears, and it is set here because the characteristic already has a header to mark.
void FillSpcDataFromHeader(spcdata& dialog, const CVarnoqObject& header, int precision)
{
    dialog.m_nominal = Fixed(precision, header.m_nominal);
    dialog.m_plus = Fixed(precision, header.m_plusTol);
    dialog.m_minus = Fixed(precision, header.m_minusTol);
    dialog.m_upperLimit = Fixed(precision, header.m_manualUcl);
    dialog.m_lowerLimit = Fixed(precision, header.m_manualLcl);
    // The dialog's array and kCarried are walked with one index, so they must keep the same length
    // and order.
    for (size_t i = 0; i < dialog.m_carriedLimits.size(); ++i)
        dialog.m_carriedLimits[i] = Fixed(precision, header.*kCarried[i]);
    dialog.m_lookback = header.m_lookback;
    dialog.m_subgroupSize = header.m_subgroupSize;
    dialog.m_name = header.m_name;
    dialog.m_manualLimits = header.m_flags.IsSet(CVarnoqFlags::kManualLimits) ? 1 : 0;
    dialog.m_notCaptured = header.m_notCaptured != 0;
    dialog.m_showDelete = true;
}

// Meant for a dialog closed with OK, because text that doesn't parse is stored as 0 without a
// word. After Clear Data and a new nominal of "1.5", the header gets 1.5 with tolerances and
// limits of 0, and lookback and subgroup size of 1 unless they were changed.
void StoreSpcDataToHeader(const spcdata& dialog, CVarnoqObject& header)
{
    header.m_nominal = Stored(dialog.m_nominal);
    header.m_plusTol = Stored(dialog.m_plus);
    header.m_minusTol = Stored(dialog.m_minus);
    header.m_manualUcl = Stored(dialog.m_upperLimit);
    header.m_manualLcl = Stored(dialog.m_lowerLimit);
    for (size_t i = 0; i < dialog.m_carriedLimits.size(); ++i)
        header.*kCarried[i] = Stored(dialog.m_carriedLimits[i]);
    header.m_lookback = dialog.m_lookback;
    header.m_subgroupSize = dialog.m_subgroupSize;
    header.m_name = dialog.m_name;
    header.m_flags.Set(CVarnoqFlags::kManualLimits, dialog.m_manualLimits != 0);
    header.m_notCaptured = dialog.m_notCaptured ? 1 : 0;
}
