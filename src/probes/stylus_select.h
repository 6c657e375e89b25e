// The first page of the stylus manager: the tips of the database, making one active and
// leaving, starting a new tip, re-qualifying, removing one or all tips and cleaning up
// the pre-qualified ones. Destructive buttons act on the second press.
#pragma once
#include "platform/ui/list_ctrl.h"
#include "platform/ui/tool_tip_ctrl.h"
#include "probes/qualification.h"
#include "probes/stylus_page.h"

#include <optional>

class Stylus_tp;

class StylusSelect : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT { IDD = 403, kList = 5538, kSetActive = 4, kRemove = 5636, kCleanUp = 1000, kPrompt = 5147 };

    explicit StylusSelect(ProbesContext& context);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;
    LRESULT OnWizardBack() override { return -1; }
    LRESULT OnWizardNext() override;

    void OnSetActiveTip();
    void OnRemove();
    void OnCleanUp();
    void OnItemChanged(NMHDR* header, LRESULT* result);
    /// Renames a listed tip, saves, refills the list (the rename of a row's label).
    void RenameTip(int tipNumber, const std::string& label);
    /// A qualification was stored: the page shows its result and offers Finish beside Next.
    void ShowQualified(const QualificationOutcome& outcome) { m_qualified = outcome; }

    int m_tipNumberShown = 0;
    bool m_cleanUpArmed = false;
    bool m_removeArmed = false;
    bool m_removeAll = false;
    std::string m_dbNameText;
    std::string m_rowLabel[3];
    std::string m_rowValue[4];
    std::string m_typeText;
    std::string m_promptText;
    /// Set when the operator cancelled the manager (a run that opened it does not start).
    bool m_cancelled = false;

private:
    void ShowTip(Stylus_tp* tip);
    void ClearGroup();
    void Refill();
    [[nodiscard]] int SelectedRow() const;

    std::optional<QualificationOutcome> m_qualified; ///< the last stored qualification, to show
    CListCtrl m_list;
    CToolTipCtrl m_toolTips;
};
