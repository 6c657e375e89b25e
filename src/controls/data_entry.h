// The value entry dialog (844, "Enter Values"): one number typed within a valid range,
// or an odd integer. The caller sets it up, shows it modally and reads the value.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CDataEntry : public CDialog {
    DECLARE_DYNAMIC(CDataEntry)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 844;
    static constexpr UINT kPrompt = 1487;
    static constexpr UINT kMinimum = 5643;
    static constexpr UINT kMaximum = 5644;
    static constexpr UINT kMessage = 5671;
    static constexpr UINT kEntry = 5022;

    explicit CDataEntry(CWnd* parent = nullptr);

    /// The range (both limits accepted), the value shown first, the decimals the three
    /// numbers are shown with, the message and prompt string ids, and the odd-integer mode.
    void Setup(double minimum, double value, double maximum, int decimals, int messageId, int promptId,
               bool oddIntegerMode);

    BOOL OnInitDialog() override;
    /// Reads the entry (an integer's leading digits in odd-integer mode, else a number,
    /// no number reading 0); out of range, or even in odd-integer mode, shows the message
    /// and keeps the dialog open; else sets the value and its floor and closes with IDOK.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Typing brings the configured message back.
    void OnChangeEntry();

    double m_minimum = 0;
    double m_maximum = 0;
    double m_value = 0;
    /// The accepted value rounded down.
    int m_result = 0;
    int m_decimals = 4;
    int m_messageId = 0;
    int m_promptId = 0;
    bool m_oddIntegerMode = false;
    /// The message line's text is set already (the message id is then not loaded).
    bool m_messageTextSet = false;
    std::string m_promptText;
    std::string m_maximumText;
    std::string m_minimumText;
    std::string m_messageText;
    std::string m_entryText;

private:
    std::string m_configuredMessage;
};
