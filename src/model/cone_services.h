// Cone services on a cone's geometry block: its apex, and the radius and axial offset
// of a section measured from the working plane of a PCS. Inches, machine coordinates.
#pragma once

struct ConeGeometry;

/// The apex: from the second axis point along the unit axis towards the narrower end
/// (from the wider axis point to the narrower one; second minus first for equal radii) by
/// the second radius over tan(half the included angle). Either end may be stored first.
/// A degenerate cone (coincident axis points, or an included angle not strictly between
/// 0 and 180 degrees) gives the second axis point.
void ConeApex(double* apex, const ConeGeometry& cone);

/// Radius of the cone at offset (inches) along its axis from where the axis meets the
/// working plane of PCS pcs (the coordinate plane through the PCS origin normal to the
/// axis's largest component there). The offset runs along the axis direction pointing
/// towards the positive side of that component. The radius varies linearly between the
/// two axis points and may turn negative past the apex. A degenerate axis gives radius1.
[[nodiscard]] double ConeRadiusAtOffset(const ConeGeometry& cone, double offset, short pcs);

/// The offset at which ConeRadiusAtOffset gives radius; 0 for a cone whose radius does
/// not change along the axis.
[[nodiscard]] double ConeOffsetAtRadius(const ConeGeometry& cone, double radius, short pcs);

/// The unit axis of the cone, from the second to the first axis point, turned to point
/// towards the positive side of its largest component; false for a degenerate axis.
bool ConeOffsetDirection(const ConeGeometry& cone, double* direction);
