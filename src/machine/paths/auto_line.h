// "Auto-Line Parameters" (dialog 796): a line on the part given by two end points, typed
// or taught, becomes a DCC path of evenly spaced probe points and a measured line at
// once. One instance lives with the machine paths area, so it keeps its end points between
// openings.
#pragma once
#include "controls/dialog_default.h"
#include "model/vec3.h"

#include <string>

class MachineLink;

class CAutoLine : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 796;
    static constexpr UINT kDirection = 5701;
    static constexpr UINT kAxisX = 5140; ///< 5140-5142: pierce axis X, Y, Z
    static constexpr UINT kPlaneXY = 5180;
    static constexpr UINT kPlaneYZ = 5182;
    static constexpr UINT kPlaneZX = 5181;
    static constexpr UINT kEnd1X = 1001, kEnd1Y = 1002, kEnd1Z = 381;
    static constexpr UINT kEnd2X = 570, kEnd2Y = 1005, kEnd2Z = 382;
    static constexpr UINT kHits = 5146;
    static constexpr UINT kStandOff = 1006;
    static constexpr UINT kDescription = 5147;
    static constexpr UINT kTeach = 25;

    explicit CAutoLine(MachineLink& link);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    /// Builds the description from the direction, plane and axis; sets the program-wide
    /// direction, plane and axis codes. False while any of them is missing.
    bool UpdateDescription();
    /// Starts a line measurement (command 333) whose end points come back to the dialog.
    void OnTeach();
    /// The taught line's end points (machine coordinates) are in: the motion points the
    /// teach added are dropped and the end points shown in the current PCS.
    void OnLineTaught(Vec3 end1, Vec3 end2);
    /// The end-point texts emptied; the number of hits read again from the settings.
    void ResetEndPoints();

    Vec3 m_end1;           ///< machine coordinates, inches
    Vec3 m_end2;
    double m_standOff = 0.0;
    bool m_taught = false;
    int m_pathMark = -1;   ///< last motion point of the taught path when Teach was pressed
    bool m_descriptionOk = false;
    int m_hits = 0;
    int m_axis = -1;       ///< 0 X, 1 Y, 2 Z
    int m_plane = -1;      ///< 0 XY, 1 YZ, 2 ZX
    std::string m_endText[6];
    std::string m_standOffText;
    std::string m_description;

private:
    void OnSelectionChange();
    void OnRadioClicked(UINT) { OnSelectionChange(); }
    void SaveSettings();
    /// The line, its path and its feature from the dialog's values; false with the
    /// message shown when they make no path.
    bool CreateLine();

    MachineLink& m_link;
    int m_direction = 0;   ///< combo index
};
