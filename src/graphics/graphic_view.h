// The graphic window's view: rotation angles, rotation and view centres, half-size and
// glyph size, with the arithmetic of the orthographic projection, the fit to the scene
// box, the standard views and the mouse's pan, zoom and rotate. No GL here.
// Lengths inches, angles degrees; window pixels with y downwards.
#pragma once
#include "model/vec3.h"

/// An axis-aligned box; empty when any minimum exceeds its maximum.
struct SceneBox {
    Vec3 min{-0.25, -0.25, -0.25};
    Vec3 max{1.25, 1.25, 1.25};
    [[nodiscard]] bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    /// Grows this box to hold the other (an empty other changes nothing).
    void Include(const SceneBox& other);
};

/// Everything the last view keeps.
struct GraphicViewState {
    double angles[3] = {0.0, 0.0, 0.0}; ///< about X, Y, Z, applied in that order
    Vec3 rotationCentre{};
    Vec3 viewCentre{};
    Vec3 halfSize{10.0, 10.0, 1000.0};
    double glyphSize = 1.0;
    int viewCode = 1;
};

/// The orthographic volume glOrtho receives, and the glyph size it implies.
struct OrthoVolume {
    double left, right, bottom, top, nearZ, farZ;
    double glyphSize;
};

/// The volume for a client area of width x height (a zero side is taken as 1): the
/// shorter side sees exactly twice the half-size; the aspect factor stretches the other
/// side's centre and half-size alike.
[[nodiscard]] OrthoVolume ComputeOrtho(const GraphicViewState& view, int width, int height);

/// Sets the rotation centre to the centre of the box widened to at least 1 on thin axes
/// (0.25 or less) and by 5 % a side; with resetSize also the half-size: half the larger of
/// the X and Y extents, depth the Z extent plus that larger extent. An empty box (no
/// feature and no CAD model) is taken as -1..1 so the view stays usable.
void ComputeViewExtents(GraphicViewState& view, SceneBox box, bool resetSize);

/// X and Z angles of a standard view code (0, 1 top ... 10); the Y angle stays.
void SetViewAngles(GraphicViewState& view, int code);
/// The code the main frame's view command steps to from the current one; -1 when the
/// command is not a view command.
[[nodiscard]] int NextViewCode(unsigned command, int current);

/// Half-size divided (in) or multiplied (out) by 1.1.
void ZoomIn(GraphicViewState& view);
void ZoomOut(GraphicViewState& view);
/// Moves the view centre with a drag of (dx, dy) pixels in a width x height client area.
void PanBy(GraphicViewState& view, int dx, int dy, int width, int height);
/// Zooms onto the band between two corners (either order). A band of no size keeps a
/// positive half-size (at least a thousandth of the old one).
void ZoomWindow(GraphicViewState& view, int x0, int y0, int x1, int y1, int width, int height);

/// A rotate drag: the working angles grow by 375 degrees per window height (X) and width
/// (Z) and wrap into -360..360; the view takes them, snapped down to multiples of the
/// snap angle when snapping.
struct RotateDrag {
    double workingX = 0.0;
    double workingZ = 0.0;
    void Start(const GraphicViewState& view);
    void Move(GraphicViewState& view, int dx, int dy, int width, int height, bool snap, int snapAngle);
};

/// One auto-rotation tick: the Z angle grows by 2, past 355 it wraps by -360.
void AutoRotateStep(GraphicViewState& view);

/// Where a point (machine inches) falls in the client area: x right, y down, pixels.
struct WindowPoint {
    double x, y;
};
[[nodiscard]] WindowPoint ProjectToWindow(const GraphicViewState& view, Vec3 point, int width, int height);
/// The rotation of the view as a column-major 4x4 matrix (GL's layout), without the
/// translation by the rotation centre.
void ViewRotationMatrix(const GraphicViewState& view, double matrix[16]);

/// Chord height of the CAD tessellation: the model's diagonal times the chord factor.
[[nodiscard]] inline double ChordHeight(double diagonal, double chordFactor) { return diagonal * chordFactor; }
