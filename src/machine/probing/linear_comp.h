// "Linear Error Compensation Data": edits the non-linear compensation table of one axis
// at a time (read-out value against laser value), shows the raw machine position, and on
// a DCC machine jogs the chosen axis so that the laser can be read at each point.
#pragma once
#include "machine/probing/lin_comp_list.h"
#include "platform/ui/dialog.h"

class MachineLink;

class CLinearComp : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 269;
    static constexpr UINT kList = 5206;
    static constexpr UINT kDroValue = 2039;
    static constexpr UINT kLaserValue = 2040;
    static constexpr UINT kAppend = 1016;
    static constexpr UINT kUpdate = 2003;
    static constexpr UINT kDelete = 2002;
    static constexpr UINT kDone = 2004;
    static constexpr UINT kAxisX = 5021;
    static constexpr UINT kAxisY = 5035;
    static constexpr UINT kAxisZ = 5036;
    static constexpr UINT kDisableComp = 5435;
    static constexpr UINT kDroIds[3] = {1001, 1002, 381};
    static constexpr UINT kTransferDro = 1000;
    static constexpr UINT kStep = 5022;
    static constexpr UINT kRelativeMove = 1003;
    static constexpr UINT kAbsoluteMove = 1004;
    /// Refreshes the read-out every 100 ms.
    static constexpr UINT_PTR kReadoutTimer = 1;

    /// The machine link gives the raw position, the controller and the table reload; it must
    /// outlive the dialog.
    explicit CLinearComp(MachineLink& link, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Writes the shown axis, reloads the program's tables and closes; a table that cannot
    /// be written is reported and the dialog stays open.
    void OnOK() override;
    /// Ends a row edit; otherwise closes, asking first when the table was changed.
    void OnCancel() override;

    void OnAppend();
    void OnUpdate();
    void OnDelete();
    void OnAxis(UINT id);
    void OnDisableComp();
    void OnTransferDro();
    void OnRelativeMove() { Jog(true); }
    void OnAbsoluteMove() { Jog(false); }
    void OnTimer(UINT_PTR id);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);

    [[nodiscard]] int GetShownAxis() const { return m_shownAxis; }
    [[nodiscard]] bool IsModified() const { return m_modified; }
    [[nodiscard]] CLinCompList& List() { return m_list; }

private:
    void ShowAxis(int axis);
    bool WriteShownAxis();
    void EndRowEdit(bool showUpdate);
    [[nodiscard]] SCompPoint EnteredPoint() const;
    /// The DRO and laser edits are blank or numbers; else the number message.
    bool EnteredTextsAreNumbers();
    void Jog(bool relative);

    MachineLink& m_link;
    CLinCompList m_list;
    int m_chosenAxis = 0;
    int m_shownAxis = 0;
    int m_selectedRow = -1;
    bool m_modified = false;
    bool m_rowEditOpen = false;
    bool m_selecting = false; // the list's selection is changed by the dialog, not the operator
};
