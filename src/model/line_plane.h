// Intersections and closest points of lines and planes in space, the small solid
// geometry the feature queries and constructions share. Points are 3 doubles, inches.
#pragma once

class ent_tp;

/// A line through two points, with the plane code it was built in.
struct GeomLine {
    double p0[3];
    double p1[3];
    char planeCode;
};

/// out := where the line through p0 and p1 meets the plane through planePoint with the
/// given normal; returns 0. Returns -1 with out unchanged when the line runs within 1e-7
/// (cosine) of parallel to the plane, or a direction or normal is shorter than 1e-14.
[[nodiscard]] int IntersectLinePlane(double* out, const double* p0, const double* p1, const double* planePoint,
                                     const double* planeNormal);

/// a := the point of line 1 nearest to line 2 and b := the point of line 2 nearest to
/// line 1 (each line met with the plane through the other line that holds their common
/// perpendicular); returns 0. Parallel or degenerate lines return -1, a and b unchanged.
[[nodiscard]] int LineLineClosestPoint(double* a, double* b, const GeomLine& line1, const GeomLine& line2);

/// out := where the line through p0 and p1 meets the plane through the feature's
/// geometry point and normal (plane layout of the geometry block); planeCode := the
/// feature's normal plane code when the plane is a coordinate plane of its PCS, else '5'.
/// Returns 0, or -1 as IntersectLinePlane does (out and planeCode unchanged).
[[nodiscard]] int LinePlaneIntersectFeature(double* out, char& planeCode, const double* p0, const double* p1,
                                            const ent_tp& plane);
