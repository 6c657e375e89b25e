// Helpers shared by the cylinder and cone fits: centring the points and the circle through
// three points that gives their start axes.
#pragma once

class CFitMatrix;
class CFitVector;

/// Writes the mean of every column of points (N x 3) into centroid (3 elements, the
/// matrix's base) and subtracts it from every row. An empty matrix gives a zero centroid.
void CentrePoints(CFitMatrix& points, CFitVector& centroid);

/// Circle through three 3-D points (inches): centre (3 doubles) and radius. False, with
/// the outputs unchanged, when the points are collinear or two of them coincide.
[[nodiscard]] bool CircleThrough3Points(const double* p1, const double* p2, const double* p3, double* centre,
                                        double& radius);
