// The geometry of CAD alignment: the rotations that level the model to a datum's nearest
// axis of the part coordinate system (Orient), turn it about one axis (Align), and the
// shift that puts a datum's reference point on the PCS origin (Origin). Machine
// coordinates, inches, radians.
#pragma once
#include "kernel/brep.h"

/// A part coordinate system: origin and unit axes X, Y, Z in machine coordinates.
struct CadPcsFrame {
    IwVector3d origin{0, 0, 0};
    IwVector3d axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    [[nodiscard]] IwVector3d ToPcsVector(const IwVector3d& v) const;
    [[nodiscard]] IwVector3d ToPcsPoint(const IwVector3d& p) const { return ToPcsVector(p - origin); }
    [[nodiscard]] IwVector3d ToMachineVector(const IwVector3d& v) const;
};

/// The frame of PCS table entry pcs; 0 (and any number outside the table) is the machine.
[[nodiscard]] CadPcsFrame PcsFrameOf(short pcs);

/// Orient: the rotation about the machine origin, made of turns about two PCS axes, that
/// takes the datum axis onto the PCS axis nearest to it (either sense). A zero axis
/// gives the identity.
[[nodiscard]] IwAxis2Placement OrientPlacement(const IwVector3d& datumAxis, const CadPcsFrame& pcs);

/// Align: the angles b1 (about X), b2 (about Y), b3 (about Z) of the datum direction in
/// the PCS, each wrapped into (-45, 45) degrees and given in radians; an angle whose
/// 2-D vector is shorter than 1e-7 is 0.
void AlignAngles(const IwVector3d& direction, const CadPcsFrame& pcs, double angles[3]);
/// The turn about PCS axis (0 X by -b1, 1 Y by b2, 2 Z by b3).
[[nodiscard]] IwAxis2Placement AlignPlacement(int axis, const double angles[3], const CadPcsFrame& pcs);

/// Origin: the datum's reference point in PCS coordinates and the axes it may fix.
struct CadOriginDatum {
    IwVector3d reference;
    bool offered[3] = {false, false, false};
    bool showDialog = true;
};
/// For a plane, cylinder, cone or sphere face, or a line or circle curve (pass the one
/// that applies, the other null); false for other kinds or when the datum runs parallel
/// to the plane it must cross.
bool OriginDatumOf(const IwCanonicalSurface* face, const IwCanonicalCurve* curve, const CadPcsFrame& pcs,
                   CadOriginDatum& out);

/// Parameter t where the line p + t d meets the plane through q with normal n; false
/// when they run parallel.
bool LinePlaneParameter(const IwVector3d& p, const IwVector3d& d, const IwVector3d& q, const IwVector3d& n, double& t);
