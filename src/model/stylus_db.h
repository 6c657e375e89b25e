// The stylus database: the probe tips the machine knows, the reference sphere, and
// which tip is the master, which is active and which is being qualified. The settings
// object holds the one database, `g_stylusDb`. Tip offsets are master centre minus
// tip centre, machine coordinates, inches.
#pragma once
#include "platform/ob_list.h"

#include <cstdint>

class CJostrel;
class CPivorel;
class Stylus_tp;

/// The reference sphere.
class RefSphere_tp : public CObject {
    DECLARE_DYNAMIC(RefSphere_tp)
public:
    double m_diameter = 0.0;
    double m_centre[3] = {0.0, 0.0, 0.0}; ///< machine coordinates
    std::int32_t m_id = -1;
};

/// An ordered list of `Stylus_tp` that owns its tips.
class StylusDb : public CObList {
    DECLARE_DYNAMIC(StylusDb)

public:
    /// The command id of stylus re-qualification, during which no tip offset applies.
    static constexpr std::int32_t kRequalifyCommand = 278;

    /// Holds one default tip, number 0; every pointer none.
    StylusDb();
    /// Deletes every tip.
    ~StylusDb() override;
    StylusDb(const StylusDb&) = delete;
    StylusDb& operator=(const StylusDb&) = delete;

    /// The first tip with that number, or null.
    [[nodiscard]] Stylus_tp* FindTip(int tipNumber) const;
    /// False for a negative number.
    [[nodiscard]] bool HasTip(int tipNumber) const;
    /// Takes ownership of the tip and appends it. A different tip of the same number is
    /// removed and deleted (pointers to it move to the new tip). Into a database that
    /// holds one tip and no master, the tip comes as master and its centre becomes the
    /// reference-sphere centre; so does a qualified tip (`Stylus_tp::IsQualified`) while
    /// the master is none or not qualified.
    void ReplaceTip(Stylus_tp* tip);
    /// Every tip deleted; one default tip 0; no active or master tip; sphere centre 0.
    void Clear();
    /// Back to the constructed state, the control pointers and the tip offset included.
    void Reset();

    [[nodiscard]] Stylus_tp* GetCurrentTip() const { return m_activeTip; }
    /// 0 when no tip is active.
    [[nodiscard]] int GetCurrentTipNumber() const;
    /// -1 when no tip is active.
    [[nodiscard]] int GetCurrentTipType() const;
    /// Inches; 0 when no tip is active.
    [[nodiscard]] double GetCurrentTipDiameter() const;
    /// Half the active tip's diameter; 0 when no tip is active.
    [[nodiscard]] double GetCurrentTipRadius() const;
    /// Half that tip's diameter; 0 when there is no such tip.
    [[nodiscard]] double GetTipRadius(int tipNumber) const;
    /// The active tip's offset from the master tip (from the reference-sphere centre
    /// without a master); zero without an active tip or for a tip other than ball or SP600.
    void GetCurrentTipOffset(double offset[3]) const;
    /// Sets `m_tipOffset` for that tip, as GetCurrentTipOffset does for the active one.
    void ComputeTipOffset(int tipNumber);

    /// Makes a tip active without any machine action; a missing tip is created with the
    /// given probe type (unless the list is empty) and never becomes master. A negative
    /// number does nothing.
    void SetActiveTip(int tipNumber, int probeType);
    /// Moves a point between a tip and the master tip: out = in + offset (toMaster, a
    /// position of the tip expressed for the master) or in - offset. The input is copied
    /// for tip 0, with suppress, during re-qualification, with hard-probe support, and
    /// for tips without an offset. With toMaster outside a run (`running` false) the active
    /// tip is used. `out` may be `in`. Always returns true.
    bool ApplyTipOffset(const double in[3], double out[3], int tipNumber, bool suppress, bool toMaster,
                        bool running = false);
    /// Unit vector of an approach code: '1' -Y, '2' -Z, '4' -X, '6' and 'B' +X, '8' and
    /// 'A' +Z, '9' and 'C' +Y; any other code the zero vector.
    static void GetApproachVector(double vector[3], char approachCode);
    /// Moves a ball-centre point (machine coordinates, inches) to the surface by tip
    /// tipNumber's radius, worked in PCS pcs: codes '1', '2', '4' move -Y, -Z, -X and '6',
    /// '8', '9' +X, +Z, +Y; 'A', 'B', 'C' zero Z, X, Y and '5', 'D' zero nothing, then point
    /// kind 212 moves towards the PCS origin and 211 away from it (other kinds stay);
    /// every other code leaves the point. A missing tip has radius 0.
    void CompensateTipRadius(double point[3], short pcs, int tipNumber, char approachCode, int pointKind) const;

    void GetRefSphereCentre(double centre[3]) const;
    void SetRefSphereCentre(const double centre[3]);

    /// The main frame's current command id, read to recognise re-qualification; the main
    /// frame points it at its own member when it is created. Null: no command.
    void SetCommandSource(const std::int32_t* currentCommand) { m_currentCommand = currentCommand; }

    CPivorel* m_headControl = nullptr;    ///< probe-head control wrapper of the main frame
    CJostrel* m_machineControl = nullptr; ///< motion-controller wrapper of the main frame
    Stylus_tp* m_activeTip = nullptr;     ///< the tip that measures now, in the list or null
    Stylus_tp* m_masterTip = nullptr;     ///< the tip whose centre all offsets refer to
    Stylus_tp* m_qualifyTip = nullptr;    ///< the tip the stylus pages define or qualify
    double m_tipOffset[3] = {0.0, 0.0, 0.0}; ///< the offset last computed
    RefSphere_tp m_refSphere;

private:
    void OffsetOf(const Stylus_tp* tip, double offset[3]) const;
    void DeleteAllTips();

    const std::int32_t* m_currentCommand = nullptr;
};
