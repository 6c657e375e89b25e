// Dialog data exchange: each DDX_ call moves one value between a member and a control,
// in the direction the exchange says; DDV_ calls check a value just taken. A text that is
// not a number, or a value out of range, shows the framework's message, puts the focus
// back on the control (its text selected) and fails the exchange, so the dialog stays open.
#pragma once
#include "platform/exceptions.h"
#include "platform/ui/win_types.h"

#include <initializer_list>
#include <span>
#include <string>

class CWnd;

/// String ids of the framework's exchange messages.
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
inline constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
inline constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 0xF115;
inline constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;
inline constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;

/// Thrown by CDataExchange::Fail; UpdateData catches it and returns FALSE.
class CUserException : public CException {
public:
    CUserException() : CException("a dialog value was refused") {}
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    /// The control the next DDV_ call checks; returns its window.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    /// Puts the focus back on the last prepared control and throws CUserException.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Texts and numbers in edit (and other text) controls. Numbers are shown with "%.*g" and
// 15 significant digits (6 for float), and read whole: "12abc" is refused.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, BYTE& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
/// Check boxes: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* pDX, int id, int& value);
/// A radio group, by its first button's id: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
/// Loading selects the first entry that begins with the text (or sets an editable box's text).
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, std::string& value);
void DDX_Slider(CDataExchange* pDX, int id, int& value);
/// Attaches the control object to the dialog's control with the id (once).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Validation of the value just taken (only while saving); loading a text limit sets the
// edit's limit.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minimum, unsigned maximum);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minimum, short maximum);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minimum, BYTE maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum);

/// A number kept as text, checked where the exchange takes it: blank (a value not given) or
/// one whole finite number, else the framework's number message and the exchange fails on
/// the control just taken. Not for an exchange that keystrokes run: see CheckNumberTexts.
void DDV_NumberText(CDataExchange* pDX, const std::string& text);

/// For a dialog that reads the numbers of its edits itself: true when each edit named is
/// blank (a value not given) or holds one whole finite number ("0,002", "1.5x", "abc" and
/// "inf" are not). Otherwise shows the framework's number message, puts the focus on the
/// first edit that is not, its text selected, and returns false, so the dialog stays open.
/// Ids of controls the dialog does not have are passed over.
[[nodiscard]] bool CheckNumberTexts(CWnd* dialog, std::span<const int> ids);
[[nodiscard]] bool CheckNumberTexts(CWnd* dialog, std::initializer_list<int> ids);
/// A typed value OK takes as a number: blank, or a number as a whole (blanks around it).
[[nodiscard]] bool IsBlankOrNumber(const std::string& text);
/// An edit and the name the operator knows it by ("ID (+) Plus").
struct NamedEdit {
    int id;
    std::string name;
};
/// As CheckNumberTexts, the message naming the edit and its text:
/// `ID (+) Plus: "1,5" is not a number.` and the framework's number message under it.
[[nodiscard]] bool CheckNamedNumberTexts(CWnd* dialog, std::span<const NamedEdit> edits);
/// As CheckNumberTexts for edits that hold a whole number (a feature or coordinate-system
/// number, a count): blank or one integer, blanks around it allowed; "1.5", "12abc" and
/// "1,0" get the framework's integer message instead.
[[nodiscard]] bool CheckIntegerTexts(CWnd* dialog, std::span<const int> ids);
[[nodiscard]] bool CheckIntegerTexts(CWnd* dialog, std::initializer_list<int> ids);
