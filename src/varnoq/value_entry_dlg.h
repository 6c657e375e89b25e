// "Data Entry" (dialog 138): one bounded number, such as the histogram's cell count or the
// moving-average window. Out-of-range or (when asked) even entries keep the dialog open
// with the reason in its note line.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

/// Reads the entry as the dialog does: in integer mode its leading whole number (7.9 is
/// 7), else its decimal value; a text without a number reads as 0. Returns the messages
/// that refuse it (out of range; even in integer mode), joined by a line break; empty
/// when accepted.
[[nodiscard]] std::string CheckValueEntry(const std::string& text, double minimum, double maximum, bool integerMode,
                                          double& value);

class CValueEntryDlg : public CDialog {
    DECLARE_DYNAMIC(CValueEntryDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 138;
    static constexpr UINT kNote = 1002;
    static constexpr UINT kValue = 1008;
    static constexpr UINT kMinimum = 1018;
    static constexpr UINT kMaximum = 1019;
    static constexpr UINT kPrompt = 1050;

    explicit CValueEntryDlg(CWnd* parent = nullptr);

    /// Before DoModal: the range, the starting value, decimals shown, the prompt and note
    /// string ids (0: none), and whether the value must be an odd whole number.
    void SetValues(double minimum, double value, double maximum, int precision, unsigned promptId, unsigned noteId,
                   bool integerMode);
    /// The accepted value rounded down.
    [[nodiscard]] int GetIntValue() const;
    [[nodiscard]] double GetValue() const { return m_value; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnEditUpdate();

    std::string m_prompt, m_minimumText, m_maximumText, m_note, m_valueText;
    bool m_integerMode = false;
    unsigned m_noteId = 0, m_promptId = 0;
    int m_precision = 0;
    double m_maximum = 0, m_value = 0, m_minimum = 0;
};
