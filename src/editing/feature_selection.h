// "Feature Selection" (dialog 859): the numbered features of the program with a kind icon,
// filtered by PCS or by the graphic window's selection, from which the operator picks the
// operands of a construction or a math function, or (jump mode) the feature a run restarts
// from.
#pragma once
#include "controls/dialog_default.h"
#include "controls/feature_sort_list_ctrl.h"
#include "editing/feature_selection_rows.h"
#include "platform/ui/bitmap_button.h"
#include "platform/ui/image_list.h"

#include <cstdint>
#include <string>
#include <vector>

class IFeatureSelectionHost;
class IMainWindowService;
class IProgramDocument;
class MainObject;

class CFeatureSelection : public CDialogDefault {
    DECLARE_DYNAMIC(CFeatureSelection)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 859;
    static constexpr UINT kList = 5230;
    static constexpr UINT kStatus = 5147;
    static constexpr UINT kQuickJump = 5022;
    static constexpr UINT kPcsCombo = 5743;
    static constexpr UINT kCurrentPcs = 1000;
    static constexpr UINT kOnlyFeatures = 5048;
    static constexpr UINT kDistance = 10068;
    static constexpr UINT kIntersect = 10070;
    static constexpr UINT kAngle = 10071;
    static constexpr UINT kBisector = 10067;
    static constexpr UINT kFitLine = 10073;
    static constexpr UINT kFitCircle = 10074;
    static constexpr UINT kFitPlane = 10075;
    static constexpr UINT kMathFunctions = 802;

    /// The program, the host and the document (whose selection OK fills) outlive the
    /// dialog. pcsCount: the PCSs the filter offers (`Pcs().Serial()`); currentPcs: the serial
    /// of the current PCS.
    CFeatureSelection(IFeatureSelectionHost& host, IProgramDocument& document, IMainWindowService& window,
                      const MainObject* program, int pcsCount, int currentPcs, bool jumpMode, CWnd* parent = nullptr);
    ~CFeatureSelection() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Jump mode wants exactly one selected row (message 814); the selection is collected.
    void OnOK() override;

    void FillList();
    void OnCurrentPcs();
    void OnSelChangePcs();
    void OnDisplayOnlyFeatures();
    void OnQuickJump();
    void OnDistance();
    void OnIntersect();
    void OnAngle();
    void OnBisector();
    void OnFitLine();
    void OnFitCircle();
    void OnFitPlane();
    void OnMathFunctions();

    /// The status text for the selected count (messages 719, 720); true when it suits.
    bool CheckSelection(bool exactlyTwo, int minimum, unsigned nameId);
    /// Replaces the host's selection array by the selected rows' entries; their number.
    int CollectSelection();

    /// The construction chosen at OK (a button id), 0 for none.
    [[nodiscard]] unsigned GetCommand() const { return m_command; }
    [[nodiscard]] int GetCollected() const { return m_collected; }
    /// The list control, for the operator's clicks in tests.
    [[nodiscard]] CFeatureSortListCtrl& List() { return m_list; }

private:
    /// A two-feature button: ends with OK once exactly two entries were collected.
    void RunPairButton(UINT id, unsigned nameId);
    /// A fit button: ends with OK when the count suits.
    void RunFitButton(UINT id, int minimum, unsigned nameId);
    [[nodiscard]] std::vector<SelectionRow> SelectedRows() const;
    [[nodiscard]] int SelectedPcsFilter() const;

    IFeatureSelectionHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    const MainObject* m_program;
    int m_pcsCount;
    int m_currentPcs;
    bool m_jumpMode;
    unsigned m_command = 0;
    int m_collected = 0;
    int m_lastJumpRow = -1;
    std::string m_comboText;
    BOOL m_onlyFeatures = FALSE;
    std::string m_jumpText;
    std::vector<SelectionRow> m_rows;
    CFeatureSortListCtrl m_list;
    CImageList m_images;
    CBitmapButton m_buttons[8];
};
