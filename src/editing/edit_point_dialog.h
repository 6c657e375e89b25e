// "Edit Motion Points" (dialog 172, modeless): a working copy of one feature's motion path
// to change, append, insert and delete points and attributes in, to re-teach with the
// probe, and to drive on the machine point by point or from a row to the end. OK, "<< Prev"
// and "Next >>" write the copy back into the feature; Cancel drops it.
#pragma once
#include "controls/dialog_default.h"
#include "controls/full_sel_list_ctrl.h"
#include "editing/motion_path_edit.h"
#include "model/pmac_array.h"
#include "platform/ob_list.h"

#include <memory>
#include <string>

class CDccTarget;
class IMotionService;
class IOperatorDialogs;
class ent_tp;

class CEditPointDialog : public CDialogDefault {
    DECLARE_DYNAMIC(CEditPointDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 172;
    static constexpr UINT kNumber = 2174;
    static constexpr UINT kDescription = 2175;
    static constexpr UINT kRow = 1015;
    static constexpr UINT kX = 1001;
    static constexpr UINT kY = 1002;
    static constexpr UINT kZ = 381;
    static constexpr UINT kAngle = 1011;
    static constexpr UINT kProbe = 1007;
    static constexpr UINT kInterim = 1004;
    static constexpr UINT kMeasured = 1005;
    static constexpr UINT kStandOff = 1006;
    static constexpr UINT kAbsolute = 1008;
    static constexpr UINT kRelative = 1009;
    static constexpr UINT kInch = 1012;
    static constexpr UINT kMetric = 1013;
    static constexpr UINT kList = 1000;
    static constexpr UINT kUpdate = 2003;
    static constexpr UINT kAppend = 1016;
    static constexpr UINT kInsert = 1010;
    static constexpr UINT kDelete = 2002;
    static constexpr UINT kReCalc = 1014;
    static constexpr UINT kAttribute = 1017;
    static constexpr UINT kPrev = 5065;
    static constexpr UINT kNext = 5066;
    static constexpr UINT kVector[3] = {5311, 5312, 5313};
    static constexpr UINT kPcs = 5122;
    static constexpr UINT kWobble = 5314;
    static constexpr UINT kReTeach = 1018;
    static constexpr UINT kSingleStep = 1019;
    static constexpr UINT kRunFeature = 1020;
    // What the Target dialog posts back.
    static constexpr UINT kRunTargetReached = 0x406;
    static constexpr UINT kEntryReached = 0x407;
    static constexpr UINT kExitReached = 0x408;
    static constexpr UINT kStepTargetReached = 0x409;

    /// The motion service and the dialogs outlive the editor.
    CEditPointDialog(IMotionService& motion, IOperatorDialogs& dialogs);
    ~CEditPointDialog() override;

    /// Re-targets the editor to the feature at `position` of `list`: its path is copied into
    /// the working path (which is emptied first, not written back).
    void SetFeature(CObList* list, POSITION position);
    /// Writes the working path into the feature (a path is made when it has none) and
    /// empties the working path.
    void CommitPath();
    /// Creates the window; false when it could not be made. Nothing opens without a feature.
    bool Create(CWnd* parent);
    /// While the window exists the probe's hits come here instead of the hit list.
    [[nodiscard]] bool IsOpen() const { return m_open; }
    /// A probe hit (machine inches, degrees; code 1 a touch): shown in the fields and, while
    /// re-teaching with no row selected, added to the path.
    void TeachPoint(double x, double y, double z, double angle, short code);
    /// The live machine position, for the Target dialog.
    void OnPosition(double x, double y, double z, double angle);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    /// A row chosen in the list (-1 none), as the operator's click does.
    void SelectRow(int row);
    void OnClickList(NMHDR* header, LRESULT* result);
    void OnFieldChanged();
    void OnRadio(UINT id);
    void OnUpdatePoint();
    void OnAppend();
    void OnInsert();
    void OnDelete();
    void OnReCalcStandOffs();
    void OnAttribute();
    void OnPrev();
    void OnNext();
    void OnReTeach();
    void OnSingleStep();
    void OnRunFeature();
    LRESULT OnRunFeatureTargetReached(WPARAM, LPARAM);
    LRESULT OnReTeachEntryReached(WPARAM, LPARAM);
    LRESULT OnReTeachExitReached(WPARAM, LPARAM);
    LRESULT OnSingleStepTargetReached(WPARAM, LPARAM);

    [[nodiscard]] const CPmacArray& WorkingPath() const { return m_path; }
    [[nodiscard]] int GetSelectedRow() const { return m_selected; }
    [[nodiscard]] bool IsTeaching() const { return m_teaching; }
    [[nodiscard]] const ent_tp* GetFeature() const;
    [[nodiscard]] CDccTarget* GetTarget() const { return m_target.get(); }

private:
    void FillList();
    void FillRow(int row);
    void UpdateButtons();
    void ShowFeature();
    void ShowPoint(const CPmacPt& point);
    /// A new point from the fields (type, position, probe, angle, reference, unit).
    [[nodiscard]] CPmacPt* PointFromFields() const;
    void ReadFieldsInto(CPmacPt& point) const;
    void SetField(UINT id, const std::string& text);
    [[nodiscard]] double FieldValue(UINT id) const;
    /// False, with the number message and the focus on the field, when a field is no number.
    [[nodiscard]] bool FieldsAreNumbers();
    [[nodiscard]] int TypeRadio() const;
    [[nodiscard]] bool MetricRadio() const;
    /// The nearest motion point at or before the index; null when there is none.
    [[nodiscard]] const CPmacPt* PointNear(int index) const;
    void Navigate(bool forward);
    void UpdateNavigation();
    /// The single Target dialog, made anew for a target; notify is what it posts here.
    void OpenTarget(double tolerance, UINT notify, const MachineTarget& target, unsigned promptId);
    void CloseTarget();
    void Close();

    IMotionService& m_motion;
    IOperatorDialogs& m_dialogs;
    CObList* m_list = nullptr;
    POSITION m_feature = nullptr;
    POSITION m_nextFeature = nullptr;
    POSITION m_prevFeature = nullptr;
    CPmacArray m_path;
    int m_selected = -1;
    bool m_open = false;
    bool m_teaching = false;
    bool m_modified = false;
    bool m_filling = false;
    int m_featurePcs = 0;
    int m_typeRadio = 0;
    MachineTarget m_entry;
    MachineTarget m_exit;
    CFullSelListCtrl m_rows;
    std::unique_ptr<CDccTarget> m_target;
};
