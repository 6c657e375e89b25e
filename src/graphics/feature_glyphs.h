// The glyph of each feature kind, drawn with GL immediate calls into the display list
// being compiled: crosses for points, polylines for lines, circles and scans, a square
// with its normal for planes, quadrics for cylinders, cones and spheres, slot outlines,
// and a feature's deviation whiskers against the CAD model ahead of its glyph.
#pragma once
#include "graphics/quadrics.h"
#include "model/vec3.h"

#include <functional>
#include <vector>

class ent_tp;

/// Tessellation of the feature glyphs: the graphic resolution's three levels.
enum class GlyphResolution { Low = 0, Medium = 1, High = 2 };

/// Nearest points of the CAD model to a point (machine inches); empty without a model.
using NearestCadFn = std::function<std::vector<Vec3>(Vec3)>;

struct GlyphStyle {
    double glyphSize = 1.0;           ///< crosses and whisker disks scale with it
    QuadricStyle quadrics = QuadricStyle::Line;
    bool wireframe = true;            ///< view mode 0
    bool colours = true;              ///< false in the pick pass: the caller's colour stays
    bool dataCloud = false;           ///< hits as crosses instead of a polyline
    bool runInProgress = false;       ///< hits of scans are not drawn during a run
    bool outOfToleranceOnly = false;  ///< the window's "only out-of-tolerance whiskers"
    GlyphResolution resolution = GlyphResolution::Medium;
    NearestCadFn nearestCad;          ///< null or empty answers: no whiskers
};

/// Whether a feature of this record's kind gets a list under the display filter word
/// (bit 0 points, 1 lines, 2 circles, 3 planes, 4 cylinders, 5 spheres, 6 cones, 12 scans).
[[nodiscard]] bool IsDrawnKind(const ent_tp& feature, unsigned filterWord);
/// Draws the feature's whiskers (when it has a profile zone and a CAD model answers)
/// and its glyph. Kinds without a glyph draw nothing.
void DrawFeatureGlyph(const ent_tp& feature, const GlyphStyle& style);
/// The whisker plot of a feature's hits against the CAD model alone. False, drawing
/// nothing, without a model to measure against or without a magnification in the
/// feature's profile zone.
bool DrawWhiskerPlot(const ent_tp& feature, const GlyphStyle& style);
/// Where a plane's square and label stand (machine inches): the mean of its hits projected
/// onto the plane, else the plane's stored point (its pierce point on an axis).
[[nodiscard]] Vec3 PlaneGlyphCentre(const ent_tp& plane);
/// A cross of half-size h at p.
void DrawCross(Vec3 p, double h);
