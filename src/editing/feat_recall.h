// "Feature Recall" (dialog 231): the operator picks an earlier feature by number, by name
// or with the slider, sees a preview of it and chooses how it is recalled (an axis, a
// plane, 3-D or a tangent point of a circle).
#pragma once
#include "controls/dialog_default.h"
#include "editing/recall_host.h"
#include "editing/recall_preview.h"
#include "platform/ui/slider_ctrl.h"

#include <string>

class MainObject;

class CFeatRecall : public CDialogDefault {
    DECLARE_DYNAMIC(CFeatRecall)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 231;
    static constexpr UINT kNumber = 2039;
    static constexpr UINT kName = 5488;
    static constexpr UINT kHint = 5147;
    static constexpr UINT kSlider = 5196;
    static constexpr UINT kSliderLow = 2053;
    static constexpr UINT kSliderHigh = 2052;
    static constexpr UINT kFrom = 2040;
    static constexpr UINT kTo = 2041;
    static constexpr UINT kPreviewGroup = 2051;
    static constexpr UINT kPreviewLabels[4] = {2042, 2044, 2046, 2048};
    static constexpr UINT kPreviewValues[4] = {2043, 2045, 2047, 2049};
    static constexpr UINT kChangesGroup = 2054;
    static constexpr UINT kChangeLabels[4] = {2055, 2056, 2057, 2058};
    static constexpr UINT kChangeValues[4] = {2059, 2060, 2061, 2062};
    static constexpr UINT kOptionGroup = 5666;
    static constexpr UINT kTangentGroup = 5667;
    /// The axis options and the tangent points; their ids make two ranges, kAxisZ to
    /// kTangentT3 and kAxisX to kTangentT1.
    static constexpr UINT kAxisX = 1001;
    static constexpr UINT kAxisY = 1002;
    static constexpr UINT kAxisZ = 381;
    static constexpr UINT kAxis3d = 1004;
    static constexpr UINT kTangentT1 = 1007;
    static constexpr UINT kTangentT2 = 1005;
    static constexpr UINT kTangentT3 = 382;
    static constexpr UINT kTangentT4 = 1006;
    /// The eight choices in order: four options, then the tangent points T1..T4.
    static constexpr UINT kChoices[8] = {kAxisX,     kAxisY,     kAxisZ,     kAxis3d,
                                         kTangentT1, kTangentT2, kTangentT3, kTangentT4};

    /// The program whose features are offered; it outlives the dialog.
    explicit CFeatRecall(const MainObject* program, CWnd* parent = nullptr);

    /// Offers features first .. last and shows the prompt's string; the last is preselected.
    void SetFeatureRange(int first, int last, unsigned promptId);
    /// Fills the "Recall Changes" rows from what the recall would make; without it only the
    /// caption shows.
    void SetRecalledFeatureMaker(RecalledFeatureMaker maker) { m_recalled = std::move(maker); }
    [[nodiscard]] int GetFeatureNumber() const { return m_number; }
    [[nodiscard]] int GetChoice() const { return m_choice; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Takes the number and the choice as they stand.
    void OnOK() override;

    void OnChangeNumber();
    void OnChangeName();
    void OnChoice(UINT id);
    void OnHScroll(UINT code, UINT pos, CWnd* bar);
    void OnSetFocusName();
    void OnSetFocusNumber();

private:
    /// The preview of the current number (nothing when it is already shown).
    void ShowPreview();
    void ShowRecallChanges();
    void ClearTexts();

    const MainObject* m_program;
    CSliderCtrl m_slider;
    int m_first = 1;
    int m_last = 1;
    int m_number = 0;
    int m_shown = 0;
    int m_choice = -1;
    bool m_updating = false;
    std::string m_prompt;
    RecallPreview m_preview;
    RecalledFeatureMaker m_recalled;
};
