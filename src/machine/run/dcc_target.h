// "Target" (dialog 375): the distance still to go from the live machine position to a
// target point. Reaching it (within the tolerance) or the operator's Continue or OK tells
// the owner through its notification; without one the dialog just stays open.
#pragma once
#include "controls/dialog_default.h"

#include <functional>
#include <string>

class CDccTarget : public CDialogDefault {
public:
    static constexpr UINT IDD = 375;
    static constexpr UINT kX = 5383;
    static constexpr UINT kY = 5384;
    static constexpr UINT kZ = 5385;
    static constexpr UINT kR = 5386;
    static constexpr UINT kRLabel = 5395;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kContinue = 1003;

    explicit CDccTarget(CWnd* parent = nullptr) : CDialogDefault(IDD, parent) {}

    /// Creates the window (modeless); false when it could not be made.
    bool Create(CWnd* parent);
    /// Target in machine coordinates (inches) and its rotary angle (degrees); the prompt's
    /// string id; whether the R row is shown.
    void SetTarget(double x, double y, double z, double r, unsigned promptId, bool showAngle);
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    /// What reaching the target (or Continue) posts; empty: nothing.
    void SetNotify(std::function<void()> notify) { m_notify = std::move(notify); }
    /// The Euclidean distance to the target is not greater than the tolerance.
    [[nodiscard]] bool IsWithinTolerance(double x, double y, double z) const;
    /// A position event: the remaining distances in display units; within tolerance the
    /// owner is told.
    void UpdatePosition(double x, double y, double z, double r);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { OnContinue(); }
    void OnContinue();

    double m_target[4] = {};
    std::string m_texts[4] = {"0.000", "0.000", "0.000", "0.000"};
    std::string m_prompt;
    double m_tolerance = 1.0;
    bool m_showAngle = false;

private:
    void Refresh();
    std::function<void()> m_notify;
};
