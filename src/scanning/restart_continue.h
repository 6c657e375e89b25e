// "(Re)Start" (dialog 2448): after a pause, start the scan over or go on with it.
#pragma once
#include "platform/ui/dialog.h"

class CRestartContinue : public CDialog {
public:
    static constexpr UINT IDD = 2448;
    static constexpr UINT kRestartFeature = 1000;
    static constexpr UINT kContinue = 1001;
    enum Choice { kNone = 0, kRestart = 1, kGoOn = 2 };

    explicit CRestartContinue(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

    int m_choice = kNone;
};
