/*
 * Moves values between a dialog's controls and the caller's variables, and turns input it refuses
 * into a message followed by an exception. A DDX_ function gets its control through CDataExchange,
 * which records it as the last one prepared, and then reads or writes it depending on
 * m_bSaveAndValidate. The DDV_ functions work from that record, so a DDV_ call belongs directly
 * after the DDX_ call for the same control. Fail uses the record to move the focus and then
 * throws, which ends the exchange before later controls are read. The Check functions reuse the
 * same steps outside an exchange and return a bool instead of throwing.
 */
#include "platform/ui/data_exchange.h"

#include "platform/number_text.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/slider_ctrl.h"
#include "platform/ui/wnd_internal.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace kxui;

namespace {

// Whole-text number reading: blanks around the number are allowed, nothing else.
bool ParseLong(const std::string& text, long long& out)
{
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    out = std::strtoll(s, &end, 10);
    // end == s means no digits were found, as with an empty text or "abc".
    if (end == s || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything left after the trailing blanks refuses the text: "12 " ends at the terminator,
    // "12abc" stops at 'a'.
    return *end == '\0';
}

// A finite number as the whole text: "inf" and "nan" are refused like "1,5".
bool ParseDouble(const std::string& text, double& out)
{
    return ParseWholeNumber(text, out);
}

// The framework's message texts have %1 and %2 placeholders.
std::string FillIn(UINT id, const std::string& first, const std::string& second = {})
{
    std::string text = LoadString(id);
    // Only the first occurrence of each mark is replaced, and a text without the mark stays as it
    // is, so messages with a single placeholder can leave out the second value.
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%1", first}, {"%2", second}}) {
        const size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

// Shared body of the integer DDX_Text overloads; lo and hi are the limits of T, and failId is the
// message for a text that is no integer or lies outside them.
template <typename T>
void TextInteger(CDataExchange* pDX, int id, T& value, long long lo, long long hi, UINT failId)
{
    CWnd* edit = pDX->PrepareEditCtrl(id);
    if (!edit)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // The range is tested on the long long, before narrowing. For a BYTE, "300" is refused
        // here, where a cast first would have turned it into 44.
        if (!ParseLong(edit->GetWindowText(), v) || v < lo || v > hi) {
            AfxMessageBox(failId);
            // Fail throws, so the assignment below is not reached and the caller's variable keeps
            // its old value.
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        edit->SetWindowText(std::to_string(static_cast<long long>(value)));
    }
}

template <typename T>
void TextReal(CDataExchange* pDX, int id, T& value, int digits)
{
    CWnd* edit = pDX->PrepareEditCtrl(id);
    if (!edit)
        return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(edit->GetWindowText(), v)) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        // The digits follow the precision of T: a float 0.1 widened to double is about
        // 0.10000000149, and six digits show it as "0.1".
        edit->SetWindowText(Format("%.*g", digits, static_cast<double>(value)));
    }
}

// Acts only while saving. By then the DDX_ call has already stored the value, so a refused one
// stays in the caller's variable although the exchange fails. The limits come a second time as
// text because integers and reals are formatted differently.
template <typename T>
void RangeCheck(CDataExchange* pDX, T value, T minimum, T maximum, UINT messageId, const std::string& lo,
                const std::string& hi)
{
    KX_ASSERT(minimum <= maximum, return);
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    AfxMessageBox(FillIn(messageId, lo, hi), MB_ICONEXCLAMATION, messageId);
    pDX->Fail();
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    // A missing control returns null before the record changes, so m_idLastControl still names the
    // control prepared earlier.
    KX_ASSERT(control, return nullptr);
    m_idLastControl = id;
    // Cleared for each control, so that an edit prepared earlier does not make this one count as
    // an edit.
    m_bEditLastControl = FALSE;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* control = PrepareCtrl(id);
    // Has to come after PrepareCtrl, which resets the flag.
    m_bEditLastControl = control != nullptr;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving and once a control has been prepared; the throw below happens
    // in either case.
    if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->SetFocus();
            if (m_bEditLastControl)
                if (auto* edit = dynamic_cast<CEdit*>(control))
                    edit->SetSel(0, -1);
        }
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { TextInteger(pDX, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT); }
// The lower limit of 0 refuses "-1", which parses as a valid long long.
void DDX_Text(CDataExchange* pDX, int id, unsigned& value) { TextInteger(pDX, id, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* pDX, int id, short& value) { TextInteger(pDX, id, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int id, long& value) { TextInteger(pDX, id, value, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int id, BYTE& value) { TextInteger(pDX, id, value, 0, 255, AFX_IDP_PARSE_BYTE); }
void DDX_Text(CDataExchange* pDX, int id, double& value) { TextReal(pDX, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* pDX, int id, float& value) { TextReal(pDX, id, value, FLT_DIG); }

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(control->SendMessage(BM_GETCHECK));
    } else {
        // A value outside 0 to 2 is reset to 0 in the caller's variable too, since it is a
        // reference.
        KX_ASSERT(value >= 0 && value <= 2, value = 0);
        control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
    }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    CWnd* first = pDX->PrepareCtrl(id);
    HWND__* fp = Peer(first);
    HWND__* dp = Peer(pDX->m_pDlgWnd);
    if (!fp || !dp)
        return;
    // The group: from the first button on, radio buttons until one starts a new group.
    auto it = std::find(dp->children.begin(), dp->children.end(), first->m_hWnd);
    int index = 0;
    // Stays -1 when the loop finds no checked button.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The index counts buttons in the order of the dialog's children. With A (WS_GROUP), B, C and
    // D (WS_GROUP), loading 1 checks B, unchecks A and C and stops at D. Loading -1 unchecks the
    // whole group.
    for (; it != dp->children.end(); ++it, ++index) {
        HWND__* c = Peer(*it);
        // The first button normally carries WS_GROUP itself, so the style ends the group only from
        // index 1 on. A child of another kind ends it as well.
        if (!c || c->kind != WndKind::Radio || (index > 0 && (c->style & WS_GROUP)))
            break;
        if (pDX->m_bSaveAndValidate) {
            if (c->wnd->SendMessage(BM_GETCHECK) != 0)
                value = index;
        } else {
            c->wnd->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    // A control with the id that is not a combo box gives null here and is skipped like a missing
    // one.
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int sel = combo->GetCurSel();
        // The low two style bits hold the kind of combo box. A drop-down list with a selection
        // gives the text of its selected entry; other kinds, or no selection, give the window
        // text.
        value = (combo->GetStyle() & 0x3) == CBS_DROPDOWNLIST && sel >= 0 ? combo->GetLBText(sel) : combo->GetWindowText();
    } else if (combo->SelectString(-1, value) == CB_ERR) {
        combo->SetWindowText(value);
    }
}

// Differs from DDX_CBString only in loading: with entries "M10" and "M1", the value "M1" selects
// "M1" here, while the prefix search there stops at "M10".
void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, id, value);
    } else {
        const int i = combo->FindStringExact(-1, value);
        if (i != CB_ERR)
            combo->SetCurSel(i);
        else
            combo->SetWindowText(value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, std::string& value)
{
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int sel = list->GetCurSel();
        // No selection is saved as an empty string, which the loading branch turns back into no
        // selection.
        value = sel >= 0 ? list->GetText(sel) : std::string();
    } else if (value.empty()) {
        list->SetCurSel(-1);
    } else {
        list->SelectString(-1, value);
    }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(pDX->PrepareCtrl(id));
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->GetPos();
    else
        slider->SetPos(value);
}

// Works in both directions. Once the object has a window it returns before PrepareCtrl, so
// repeated exchanges neither attach again nor change the last control.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.m_hWnd)
        return;
    CWnd* item = pDX->PrepareCtrl(id);
    if (item)
        control.SubclassWindow(item->m_hWnd);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (static_cast<int>(value.size()) > maxChars) {
            AfxMessageBox(FillIn(AFX_IDP_PARSE_STRING_SIZE, std::to_string(maxChars)), MB_ICONEXCLAMATION,
                          AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    } else if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
        if (auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)))
            edit->LimitText(maxChars);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minimum, unsigned maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minimum, short maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

// std::to_string promotes a BYTE to int, so a limit of 200 reads "200" in the message and not as a
// character.
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minimum, BYTE maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

// The limits are written with the same format DDX_Text uses for a double, so 0.5 appears as "0.5".
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE, Format("%.*g", DBL_DIG, minimum),
               Format("%.*g", DBL_DIG, maximum));
}

// Compares as float: a typed "0.1" was already narrowed by DDX_Text, so it equals a minimum of
// 0.1f and passes.
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum)
{
    RangeCheck(pDX, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE, Format("%.*g", FLT_DIG, static_cast<double>(minimum)),
               Format("%.*g", FLT_DIG, static_cast<double>(maximum)));
}

namespace {

// Checks the form and the long long range only: "3000000000" passes, so a caller storing a smaller
// type has to check its own limits.
bool BlankOrInteger(const std::string& text)
{
    long long value = 0;
    return text.find_first_not_of(" \t") == std::string::npos || ParseLong(text, value);
}

// The first edit named whose text fails the test takes the focus, its text selected, after
// the message `tell` shows for it (its place among ids, its text); false then.
bool CheckEditTexts(CWnd* dialog, std::span<const int> ids, bool (*passes)(const std::string&),
                    const std::function<void(std::size_t, const std::string&)>& tell)
{
    KX_ASSERT(dialog, return false);
    // Built as a saving exchange because Fail moves the focus only in that direction.
    CDataExchange dx(dialog, TRUE);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CWnd* edit = dialog->GetDlgItem(ids[i]);
        // Skipped here, before PrepareEditCtrl, which asserts that the control exists.
        if (!edit)
            continue;
        const std::string text = edit->GetWindowText();
        if (passes(text))
            continue;
        // Records the edit so that Fail knows where to put the focus and that the text is to be
        // selected.
        dx.PrepareEditCtrl(ids[i]);
        tell(i, text);
        // Fail is called for its focus handling alone. No exchange is running that would catch the
        // exception, so it ends here and becomes the false result.
        try {
            dx.Fail();
        } catch (const CUserException&) {
        }
        return false;
    }
    return true;
}

} // namespace

bool IsBlankOrNumber(const std::string& text)
{
    double value = 0.0;
    // Blank is tested first because it counts as a value not given; an empty text passes this way
    // too.
    return text.find_first_not_of(" \t") == std::string::npos || ParseDouble(text, value);
}

void DDV_NumberText(CDataExchange* pDX, const std::string& text)
{
    // Passes at once while loading, as the text then comes from the program and not from the
    // control.
    if (!pDX->m_bSaveAndValidate || IsBlankOrNumber(text))
        return;
    AfxMessageBox(AFX_IDP_PARSE_REAL);
    pDX->Fail();
}

bool CheckNumberTexts(CWnd* dialog, std::span<const int> ids)
{
    return CheckEditTexts(dialog, ids, IsBlankOrNumber, [](std::size_t, const std::string&) {
        AfxMessageBox(AFX_IDP_PARSE_REAL);
    });
}

bool CheckNamedNumberTexts(CWnd* dialog, std::span<const NamedEdit> edits)
{
    // Built in the order of edits, so the index CheckEditTexts hands to the callback also finds
    // the name. The callback runs only during that call, while the span it captured is still
    // valid.
    std::vector<int> ids;
    for (const NamedEdit& edit : edits)
        ids.push_back(edit.id);
    return CheckEditTexts(dialog, ids, IsBlankOrNumber, [edits](std::size_t i, const std::string& text) {
        AfxMessageBox(Format("%s: \"%s\" is not a number.\n", edits[i].name.c_str(), text.c_str()) +
                      LoadString(AFX_IDP_PARSE_REAL));
    });
}

bool CheckIntegerTexts(CWnd* dialog, std::span<const int> ids)
{
    return CheckEditTexts(dialog, ids, BlankOrInteger, [](std::size_t, const std::string&) {
        AfxMessageBox(AFX_IDP_PARSE_INT);
    });
}

// Lets callers write the ids as a braced list. The list's array lives until the call returns,
// which is long enough for the span made from it.
bool CheckIntegerTexts(CWnd* dialog, std::initializer_list<int> ids)
{
    return CheckIntegerTexts(dialog, std::span<const int>(ids.begin(), ids.size()));
}

bool CheckNumberTexts(CWnd* dialog, std::initializer_list<int> ids)
{
    return CheckNumberTexts(dialog, std::span<const int>(ids.begin(), ids.size()));
}
