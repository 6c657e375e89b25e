/*
 * Lets the operator enter or edit a statistics header through texts, and keeps the header object
 * untouched until the very end. The constructor formats an existing header's numbers and remembers
 * those texts, or takes a new header's start values from the profile. The data exchange moves the
 * texts between members and controls, and OnOK checks them and closes the dialog. Nothing reaches
 * the object until the owner calls ApplyTo, which compares the texts with the remembered ones to
 * decide which numbers to write.
 */
#include "varnoq/header_dlg.h"

#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Registered during static initialization in the template set that the constructor selects with
// UseTemplateSet. The two limit captions carry ids, unlike the plain labels, because EnableLimits
// greys them together with their edits.
const CDialogTemplateRegistration kHeaderDlgTemplate(VarnoqDialogTemplates(), CVarnoqHeaderDlg::IDD, [] {
    using namespace dlg;
    using D = CVarnoqHeaderDlg;
    // The space after \xA9 ends the hex escape; a hex digit directly behind it, such as the D of
    // "Data", would be taken into the escape.
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Data Characteristics", Column{
        Grid(2, {Label("Characteristic Name:"), Edit(D::kName).Width(220),
                 Label("Measurement Points:"), Edit(D::kCount).ReadOnly().Width(80),
                 Label("Nominal:"), Edit(D::kNominal).Width(120),
                 Label("Plus Tolerance:"), Edit(D::kPlus).Width(120),
                 Label("Minus Tolerance:"), Edit(D::kMinus).Width(120),
                 Label("Subgroup Size:"), Edit(D::kSize).Width(60),
                 Label("Subgroup Lookback:"), Edit(D::kLookback).Width(60)}),
        Check(D::kManual, VarnoqString(174)),
        Grid(2, {Static(D::kUclLabel, VarnoqString(172)), Edit(D::kUcl).Width(120),
                 Static(D::kLclLabel, VarnoqString(173)), Edit(D::kLcl).Width(120)}),
        Static(D::kMessage).Width(420),
        Row{Push(D::kClearData, "&Clear Data"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

// Rounds for display: 1.23456 with 3 decimals becomes "1.235".
std::string Fixed(double value, int decimals)
{
    return Format("%.*lf", decimals, value);
}

} // namespace

BEGIN_MESSAGE_MAP(CVarnoqHeaderDlg, CDialog)
    ON_EN_CHANGE(CVarnoqHeaderDlg::kPlus, OnPlusChanged)
    ON_BN_CLICKED(CVarnoqHeaderDlg::kManual, OnManualClicked)
    ON_BN_CLICKED(CVarnoqHeaderDlg::kClearData, OnClearData)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CVarnoqHeaderDlg, CDialog)

CVarnoqHeaderDlg::CVarnoqHeaderDlg(CVarnoqDb* db, CVarnoqObject* header, int precision, CWnd* parent)
    : CDialog(IDD, parent), m_db(db), m_header(header), m_precision(precision)
{
    UseTemplateSet(VarnoqDialogTemplates());

    if (header) {
        m_name = header->GetName();
        // The order must match both arrays in ApplyTo. Entries 0 to 4 have edits; 5 to 8 are
        // carried in m_hidden.
        const double values[9] = {header->m_nominal,     header->m_plusTol,     header->m_minusTol,
                                  header->m_manualUcl,   header->m_manualLcl,   header->m_limit1Upper,
                                  header->m_limit1Lower, header->m_limit3Upper, header->m_limit3Lower};
        for (int i = 0; i < 9; ++i)
            m_shown[i] = Fixed(values[i], precision);
        m_nominal = m_shown[0];
        m_plus = m_shown[1];
        m_minus = m_shown[2];
        m_ucl = m_shown[3];
        m_lcl = m_shown[4];
        for (int i = 0; i < 4; ++i)
            m_hidden[i] = m_shown[5 + i];
        m_size = header->m_subgroupSize;
        m_lookback = header->m_lookback;
        m_manual = header->m_flags.IsSet(CVarnoqFlags::kManualLimits) ? 1 : 0;
    } else {
        // A new header has no m_shown texts, and its tolerances get 5 decimals whatever the
        // precision. Nominal and limits start empty.
        m_plus = Fixed(ReadProfileDouble("Header", "Last Plus", 0.001), 5);
        // Signed like every stored minus tolerance: a positive first default would put the
        // lower limit above nominal.
        m_minus = Fixed(ReadProfileDouble("Header", "Last Minus", -0.001), 5);
        m_size = GetProfileInt("Header", "Last Sub", kNewHeaderSubgroupSize);
        m_lookback = GetProfileInt("Header", "Last Lookback", kNewHeaderLookback);
    }
}

// The count is set by hand because it is not part of the data exchange. EnableLimits can run at
// once, as the constructor has already set m_manual.
BOOL CVarnoqHeaderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kCount, Format("%d", m_header ? m_header->GetCount() : 0));
    EnableLimits();
    return TRUE;
}

// Nominal, tolerances and limits travel as strings, so a mistyped number still reaches OnOK, which
// can name the field in its message.
void CVarnoqHeaderDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kName, m_name);
    DDX_Text(pDX, kNominal, m_nominal);
    DDX_Text(pDX, kPlus, m_plus);
    DDX_Text(pDX, kMinus, m_minus);
    DDX_Text(pDX, kSize, m_size);
    DDX_Text(pDX, kLookback, m_lookback);
    DDX_Check(pDX, kManual, m_manual);
    DDX_Text(pDX, kUcl, m_ucl);
    DDX_Text(pDX, kLcl, m_lcl);
}

// Mirrors the plus tolerance into the minus: typing 0.01 gives "-0.010000". A text that does not
// parse leaves the minus alone, but any later valid edit of the plus replaces a minus typed by
// hand.
void CVarnoqHeaderDlg::OnPlusChanged()
{
    const std::string plus = GetDlgItemText(kPlus);
    double value = 0;
    if (ParseWholeNumber(plus, value))
        SetDlgItemText(kMinus, Format("%lf", -value));
}

// EnableLimits looks at m_manual and not at the box, so the controls must be read first.
void CVarnoqHeaderDlg::OnManualClicked()
{
    UpdateData(TRUE);
    EnableLimits();
}

void CVarnoqHeaderDlg::EnableLimits()
{
    for (UINT id : {kUcl, kLcl, kUclLabel, kLclLabel})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(m_manual != 0);
}

// Changes the controls only; the members follow at the next UpdateData. The hidden limits have no
// control and are set directly. Their text now differs from m_shown, so ApplyTo treats them as
// changed.
void CVarnoqHeaderDlg::OnClearData()
{
    SetDlgItemText(kNominal, "");
    SetDlgItemText(kPlus, "");
    SetDlgItemText(kMinus, "");
    SetDlgItemText(kSize, "1");
    SetDlgItemText(kLookback, "1");
    SetDlgItemText(kManual, VarnoqString(171));
    SetDlgItemText(kUcl, VarnoqString(171));
    SetDlgItemText(kLcl, VarnoqString(171));
    for (std::string& hidden : m_hidden)
        hidden = VarnoqString(171);
}

void CVarnoqHeaderDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    std::string message;
    const bool editing = m_header != nullptr;
    double number = 0;
    const std::pair<const std::string*, const char*> numbers[] = {
        {&m_nominal, "Nominal"}, {&m_plus, "Plus Tolerance"}, {&m_minus, "Minus Tolerance"},
        {&m_ucl, "Upper Control Limit"}, {&m_lcl, "Lower Control Limit"}};
    if (!editing && m_size <= 1)
        message = VarnoqString(185);
    // Replaces the size message if both apply: a new header with size 1 and no nominal reports the
    // nominal. The later checks run only while no message is set, so there the first failure
    // stays.
    if (!editing && m_nominal.empty())
        message = VarnoqString(186);
    if (message.empty()) {
        // Stops at the first bad text, so the message names one field.
        for (const auto& [text, label] : numbers) {
            // Empty tolerances and limits count as 0; "Auto-Dir" is what Clear Data leaves
            // in the limits.
            const bool isLimit = text == &m_ucl || text == &m_lcl;
            if ((text != &m_nominal && text->empty()) || (isLimit && *text == VarnoqString(171)))
                continue;
            if (!ParseWholeNumber(*text, number)) {
                message = Format("The %s \"%s\" is not a number.", label, text->c_str());
                break;
            }
        }
    }
    if (message.empty() && m_name.empty())
        message = "The characteristic needs a name.";
    if (message.empty() && m_db) {
        // When editing, finding the header itself is fine, so its name can stay. For a new header
        // m_header is null and any match is refused. Without a database the check is skipped.
        const CVarnoqObject* same = m_db->FindHeader(m_name);
        if (same && same != m_header)
            message = Format(VarnoqString(184).c_str(), m_name.c_str());
    }
    if (!message.empty()) {
        SetDlgItemText(kMessage, message);
        return;
    }
    // Only new headers update the start values for the next one. The batch groups the four writes
    // into one commit, and a failed write does not keep the dialog open.
    if (!editing) {
        double plus = 0, minus = 0;
        (void)ParseWholeNumber(m_plus, plus);
        (void)ParseWholeNumber(m_minus, minus);
        CProfileWriteBatch batch;
        (void)WriteProfileString("Header", "Last Plus", Format("%.8lf", plus));
        (void)WriteProfileString("Header", "Last Minus", Format("%.8lf", minus));
        (void)WriteProfileInt("Header", "Last Sub", m_size);
        (void)WriteProfileInt("Header", "Last Lookback", m_lookback);
        (void)batch.Commit();
    }
    EndDialog(IDOK);
}

// Expects the header that was edited, since unchanged numbers are skipped and not copied. With
// precision 3 a stored 1.23456 is shown as "1.235"; left alone it stays 1.23456, while writing the
// text back would round it.
void CVarnoqHeaderDlg::ApplyTo(CVarnoqObject& header) const
{
    const std::string* texts[9] = {&m_nominal, &m_plus, &m_minus, &m_ucl, &m_lcl,
                                   &m_hidden[0], &m_hidden[1], &m_hidden[2], &m_hidden[3]};
    double* fields[9] = {&header.m_nominal,     &header.m_plusTol,     &header.m_minusTol,
                         &header.m_manualUcl,   &header.m_manualLcl,   &header.m_limit1Upper,
                         &header.m_limit1Lower, &header.m_limit3Upper, &header.m_limit3Lower};
    for (int i = 0; i < 9; ++i) {
        // The m_header test matters for new headers: their m_shown entries are empty, so an empty
        // text would count as unchanged and leave the field unset instead of 0.
        if (m_header && *texts[i] == m_shown[i])
            continue; // unchanged text: the stored value stays exact
        double value = 0;
        *fields[i] = ParseWholeNumber(*texts[i], value) ? value : 0.0;
    }
    // Name, size, lookback and the manual flag lose nothing in the exchange, so they are written
    // without a comparison.
    header.m_name = m_name;
    header.m_subgroupSize = m_size;
    header.m_lookback = m_lookback;
    header.m_flags.Set(CVarnoqFlags::kManualLimits, m_manual != 0);
}
