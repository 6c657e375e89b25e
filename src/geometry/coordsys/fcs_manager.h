// "Fixture Coordinate System Manager": saves PCS entries of the program as numbered,
// labelled fixture slots in the profile, marks slots unassigned, and attaches a step that
// refreshes a slot from a PCS whenever the program runs.
#pragma once
#include "controls/dialog_default.h"
#include "platform/ui/list_ctrl.h"

#include <string>

class PcsCommands;

class CFcs : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 275;
    static constexpr UINT kPcsNumber = 1002;
    static constexpr UINT kAppend = 1016;
    static constexpr UINT kDelete = 2002;
    static constexpr UINT kUpdate = 2003;
    static constexpr UINT kAttachStep = 2004;
    static constexpr UINT kDetails = 5316;
    static constexpr UINT kList = 5206;
    static constexpr UINT kLabel = 5313;
    static constexpr UINT kRange = 5314;

    CFcs(PcsCommands& commands, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// With an edit in progress only ends the edit; otherwise asks before losing changes.
    void OnCancel() override;

    std::string m_pcsNumberText;  ///< the PCS serial to save
    std::string m_label;
    int m_selectedRow = -1;
    int m_fcsNumber = 0;          ///< the selected row's FCS number; 0 none
    bool m_modified = false;

private:
    void OnListChange(NMHDR* header, LRESULT* result);
    void OnAppend();
    void OnUpdate();
    void OnDelete();
    void OnAttachStep();
    /// Details of the selected row's fixture, or of table entry number - 1000 when the
    /// PCS number is 1000 or more.
    void OnDetails();
    void OnPcsNumberChange();
    void ShowDetailsButton(bool show);
    /// Writes the PCS with the typed serial into the slot; false (message 1574) when no
    /// entry carries it.
    bool SaveFromPcs(int slot);
    void EndEdit();
    void ShowEditButtons(bool show);

    PcsCommands& m_commands;
    CListCtrl m_list;
};
