// What the next feature is measured with: the codes the operator chose (or a run step set)
// and the computations read. The measuring session owns the one instance; the areas reach it
// through IMeasuredCommand::Measuring(), so each session (and each test's) starts from these values.
#pragma once
#include "model/direction_codes.h"

struct MeasuringContext {
    bool inside = false;    ///< the feature is internal (a bore)
    bool radius = false;    ///< circles report their radius rather than their diameter
    int constructCount = 0; ///< source features of the construction in progress

    /// Approach of the next hits: a keypad code ('1' -Y ... '9' +Y), '5' 3-D, 'D' scanning, 'E'
    /// from the hits; 'A'..'C' a plane key. Stored as a line's or plane's axis code. 0 until the
    /// settings are loaded, '5' after.
    [[nodiscard]] char Approach() const { return m_approach; }
    /// The operator (pendant, number pad, a dialog), a stored step, or the hits' dominant axis chose it.
    void SetApproach(char code) { m_approach = code; }
    void SetApproach(ApproachCode code) { m_approach = ToChar(code); }
    /// Both lines of a two-line command take their approach from the hits.
    void TakeBothApproachesFromHits()
    {
        SetApproach(ApproachCode::AutoDirection);
        SetSecondApproach(ToChar(ApproachCode::AutoDirection));
    }

    /// Axis whose pierce point the next line or plane reports ('6' X, '9' Y, '8' Z; a
    /// letter for a line through a base plane; 0 none), stored as the record's direction code.
    [[nodiscard]] char LineAxis() const { return m_lineAxis; }
    /// The operator (pierce-axis dialog, number pad) or a stored step chose the axis.
    void ChooseLineAxis(char code) { m_lineAxis = code; }

    /// Approach of the second line of the two-line commands (4-point intersect, slot/web):
    /// a keypad approach code, 'E' from the hits; '5' at start.
    [[nodiscard]] char SecondApproach() const { return m_secondApproach; }
    /// The number pad, the hits' dominant axis or the wall facing the first approach set it.
    void SetSecondApproach(char code) { m_secondApproach = code; }

    /// Working plane of the next line, circle or slot: '2' XY, '4' ZX, '6' YZ from a fit or the
    /// number pad; 'A'..'C' a base plane, '5' 3-D, or a plane's approach digit; 0 none (a line
    /// asks for it). Stored as the record's plane code. 0 until the settings are loaded, '3' after.
    [[nodiscard]] char Plane() const { return m_plane; }
    /// The operator (number pad, a dialog), a stored step, or the command itself chose the plane.
    void SetWorkingPlane(char code) { m_plane = code; }
    /// A fit of the hits found the plane they lie in.
    void TakeFittedPlane(PlaneCode code) { m_plane = ToChar(code); }
    /// The next feature chooses its plane again: a line asks for it, a circle's fit finds it.
    void ClearPlane() { m_plane = 0; }
    /// A feature starts afresh: approached in 3-D, no plane chosen.
    void BeginNewFeature()
    {
        SetApproach(ApproachCode::Spatial);
        ClearPlane();
    }

private:
    char m_approach = 0;
    char m_lineAxis = 0;
    char m_secondApproach = ToChar(ApproachCode::Spatial);
    char m_plane = 0;
};
