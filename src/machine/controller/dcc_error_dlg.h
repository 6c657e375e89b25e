// "DCC Error" (dialog 4019): the modeless window that names the feature and path step at
// which the controller reported a motion error, explains it, and offers to stop the
// program (OK) or, after an unexpected probe trip, to continue the interrupted path.
#pragma once
#include "platform/ui/dialog.h"

#include <functional>
#include <string>

class CDccErrorDlg : public CDialog {
    DECLARE_DYNAMIC(CDccErrorDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4019;
    static constexpr UINT kMessage = 1001;
    static constexpr UINT kTitle = 1002;
    static constexpr UINT kContinue = 1003;
    static constexpr UINT kFeature = 1004;
    static constexpr UINT kStep = 903;
    /// What OK posts to the owner when it stops the program.
    static constexpr UINT kStopCommand = 10188;

    /// Title "No Error", no message, numbers 0, closed, OK does not stop.
    explicit CDccErrorDlg(CWnd* owner);

    void SetTitle(const std::string& text);
    void SetMessage(const std::string& text);
    void SetFeatureNumber(int number);
    void SetStepNumber(int number);
    void SetErrorCode(int code) { m_errorCode = code; }
    /// The code, the feature and step of the tag (feature + step x 0.0001 + stylus x
    /// 0.000001), and the title, message, buttons and stop-on-OK of the code.
    void SetError(int code, double tag);
    /// Non-empty: Continue shows with the text; empty: Continue is hidden.
    void SetContinueText(const std::string& text);
    /// Non-empty: OK is enabled with the text; empty: OK is disabled.
    void SetOkText(const std::string& text);

    /// Creates the window for the owner, shown without taking the focus; marks it open.
    /// False when the window could not be made.
    BOOL CreateModeless();
    /// Marks it open and runs it modally.
    int RunModal();
    /// OK and Continue as the operator presses them, when the dialog is open (pendant keys).
    void OkIfOpen();
    void ContinueIfOpen();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Posts the stop command to the owner when OK stops the program; closes.
    void OnOK() override;
    /// Closes, then calls the continue handler with the error code, 0, the feature and the step.
    void OnContinue();
    void OnCancel() override {}

    [[nodiscard]] int GetErrorCode() const { return m_errorCode; }
    [[nodiscard]] int GetFeatureNumber() const { return m_featureNumber; }
    [[nodiscard]] int GetStepNumber() const { return m_stepNumber; }
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    [[nodiscard]] const std::string& GetMessage() const { return m_message; }

    bool m_open = false;
    bool m_stopOnOk = false;
    /// The owner's part of Continue (the main frame resumes the path).
    std::function<void(int errorCode, int flag, int featureNumber, int stepNumber)> m_continueHandler;
    /// Called whenever the dialog closes, by OK or by Continue.
    std::function<void()> m_closedHandler;

private:
    void ApplyButtons();
    void Close();

    std::string m_title = "No Error";
    std::string m_message;
    int m_featureNumber = 0;
    int m_stepNumber = 0;
    int m_errorCode = 0;
    bool m_modal = false;
    bool m_continueTextSet = false;
    std::string m_continueText;
    bool m_okTextSet = false;
    std::string m_okText;
};
