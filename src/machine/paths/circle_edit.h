// "Auto-Circle Parameters" (dialog 883): the DCC path of a circle or arc, generated from
// its centre, size, sweep, hits, side, rotation and plane and drawn in a live preview.
// A new circle creates a measured circle with the path; a circle loaded from a feature
// gets the new path and sweep. The path being edited is the taught motion path.
#pragma once
#include "controls/dialog_default.h"
#include "model/vec3.h"

#include <cstdint>
#include <string>

class CDC;
class CPmacArray;
class MachineLink;
class ent_tp;

class CCircleEdit : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 883;
    static constexpr UINT kPreview = 5108;
    static constexpr UINT kStartSlider = 5196, kStopSlider = 5197;
    static constexpr UINT kCentreX = 5234, kCentreY = 5235, kCentreZ = 5236;
    static constexpr UINT kSize = 5143, kSizeLabel = 2039;
    static constexpr UINT kStart = 5144, kStop = 5145;
    static constexpr UINT kHits = 5146;
    static constexpr UINT kInside = 5081, kOutside = 5082;
    static constexpr UINT kRadius = 5086, kDiameter = 5085;
    static constexpr UINT kCw = 5083, kCcw = 5084;
    static constexpr UINT kPlaneXY = 5180, kPlaneYZ = 5182, kPlaneZX = 5181;
    static constexpr UINT kDrawBalls = 5049, kAutoRecalc = 5048;
    static constexpr UINT kCreatePath = 1002, kAutoRun = 1001, kDefaults = 3;
    static constexpr UINT kStandOffEntry = 1006, kOverTravelEntry = 232;
    static constexpr int kPreviewWidth = 260, kPreviewHeight = 260;

    explicit CCircleEdit(MachineLink& link);
    ~CCircleEdit() override;

    /// A new circle: empty centre and size, 0 to 360 degrees, 3 hits, counter-clockwise,
    /// radius, XY, inside; the DCC stand-off.
    void PrepareNew();
    /// Loads a measured circle with a path of 3 measured points or more; false otherwise.
    bool LoadFromFeature(ent_tp* feature);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    /// Reads the input and builds the path; on success the preview is redrawn. False, with
    /// the message shown, when the input gives no path.
    bool Rebuild();
    /// The preview of the path in a c x d pixel frame.
    void DrawPreview(CDC& dc, int width, int height) const;

    Vec3 m_centre;           ///< current PCS, inches
    Vec3 m_machineCentre;
    double m_size = 0.0;     ///< radius, inches, once built
    double m_rotaryAngle = 0.0;
    double m_standOff = 0.2;
    int m_hits = 3;
    int m_sizeMode = 0;      ///< 0 radius, 1 diameter
    int m_shownSizeMode = 0; ///< the mode the size text is in
    int m_rotation = 1;      ///< 0 CW, 1 CCW
    int m_side = 0;          ///< 0 inside, 1 outside
    int m_plane = 0;         ///< 0 XY, 1 YZ, 2 ZX
    char m_rotationCode = 'C';
    int m_autoRecalc = 0;
    int m_drawBalls = 0;
    bool m_editing = false;
    std::uint32_t m_featureId = 0;
    ent_tp* m_feature = nullptr;
    int m_probe = -1;        ///< tip of the edited path; -1 the active tip
    CPmacArray* m_keptPrefix = nullptr;
    std::string m_centreText[3];
    std::string m_sizeText;
    std::string m_startText = "0.0";
    std::string m_stopText = "360.0";
    std::string m_sizeLabel;

private:
    bool ReadInput();
    bool BuildPath();
    void OnSizeMode(int mode);
    void OnRadius() { OnSizeMode(0); }
    void OnDiameter() { OnSizeMode(1); }
    void OnRebuildClick();
    void OnAutoRecalc();
    void OnDefaults();
    void OnStandOffEntry();
    void OnOverTravelEntry();
    void OnStartEdited();
    void OnStopEdited();
    void OnHScroll(UINT code, UINT position, CWnd* scrollBar);
    void OnVScroll(UINT code, UINT position, CWnd* scrollBar);
    void OnSliderMoved(UINT slider);
    void OnPaint();
    [[nodiscard]] double TipRadius() const;

    MachineLink& m_link;
    bool m_syncing = false;
};
