// "Auto Thread Parameters" (dialog 270): a threaded bore given by its centre, diameter,
// sweep, hits per thread, threads and pitch, typed or taught, becomes a helical DCC path
// and a Thread Location feature at once. One instance lives with the machine paths area.
#pragma once
#include "controls/dialog_default.h"
#include "model/vec3.h"

#include <string>

class MachineLink;

class CAutoThread : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 270;
    static constexpr UINT kCentreX = 5234, kCentreY = 5235, kCentreZ = 5236;
    static constexpr UINT kSize = 5143;
    static constexpr UINT kSizeLabel = 2039;
    static constexpr UINT kStart = 5144, kStop = 5145;
    static constexpr UINT kHits = 5146;
    static constexpr UINT kThreads = 5147;
    static constexpr UINT kPitch = 5148;
    static constexpr UINT kInside = 5081, kOutside = 5082;
    static constexpr UINT kDiameter = 5085, kRadius = 5086;
    static constexpr UINT kCw = 5083, kCcw = 5084;
    static constexpr UINT kPlaneXY = 5180, kPlaneYZ = 5182, kPlaneZX = 5181;
    static constexpr UINT kFeatureNumber = 5233;
    static constexpr UINT kTeach = 25;
    static constexpr UINT kAutoRun = 28;

    explicit CAutoThread(MachineLink& link);

    /// The values of a new thread: feature number, 0 to 360 degrees counter-clockwise,
    /// 5 hits per thread, 2 threads, diameter, empty centre and size.
    void PrepareNew(int featureNumber);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    /// Hits per thread at least "Min. Pts Circle", at least one thread and a pitch given;
    /// else message 1396 and false.
    bool ValidateInput();
    /// Starts a circle measurement (command 187) whose circle comes back to the dialog.
    void OnTeach();
    /// The taught circle (centre in the current PCS, radius, sweep in degrees): the motion
    /// points the teach added are dropped and the values shown.
    void OnThreadTaught(Vec3 centre, double radius, double startDegrees, double stopDegrees);

    int m_minimumHits = 4;
    Vec3 m_centre;            ///< current PCS, inches
    double m_startAngle = 0.0;
    double m_stopAngle = 360.0;
    double m_radius = 0.0;
    double m_rotaryAngle = 0.0;
    std::string m_featureNumberText;
    std::string m_centreText[3];
    std::string m_sizeText;
    std::string m_startText;
    std::string m_stopText;
    std::string m_pitchText;
    std::string m_sizeLabel;
    int m_hitsPerThread = 5;
    int m_threads = 2;
    int m_pathSize = 0;       ///< motion points of the taught path when Teach was pressed
    int m_plane = 0;          ///< 0 XY, 1 YZ, 2 ZX
    int m_side = 0;           ///< 0 inside
    int m_rotation = 1;       ///< 0 CW, 1 CCW
    int m_sizeMode = 0;       ///< 0 diameter
    char m_rotationCode = 'W';

private:
    /// The helical path appended to the taught path; false with the message shown.
    bool BuildPath(Vec3 centre);

    MachineLink& m_link;
};
