// Which pages of the "Feature Tolerance" sheet a feature gets, by its kind, codes and
// tolerance format, in the order the sheet shows them.
#pragma once

#include <vector>

class ent_tp;

enum class TolerancePageKind {
    BiLat1D,          ///< "BiLateral Tolerance ~ 1D Features"
    BiLat2D,          ///< "BiLateral Tolerance ~ 2D Features"
    BiLat3D,          ///< "BiLateral Tolerance"
    Form,             ///< "Vordel": the zone of a form or orientation result
    Line2D,           ///< "BiLateral Tolerance ~ 2D Features" of a line in its plane
    Line3D,           ///< "BiLateral 3D Line"
    Plane,            ///< "BiLateral Tolerance ~ Plane"
    Cylinder,         ///< "BiLateral Tolerance ~ Cylinder"
    Cone,             ///< "BiLateral Tolerance ~ Cone"
    Sphere,           ///< "BiLateral Tolerance ~ Sphere"
    SpherePolar,      ///< "BiLateral Tolerance ( Polar ) ~ Sphere"
    PointPolar3D,     ///< "BiLateral Tolerance ~ Polar 3D"
    SizePosition,     ///< "Tolerance - MMC / LMC / RFS" of size features
    PointPosition2D,  ///< "Tolerance - RFS" of points in a plane
    PointPosition3D,  ///< "Tolerance - MMC / LMC / RFS" of points in space
    ProfileBand,      ///< no sheet: the profile band of a scanned polyline
};

/// The pages in showing order; empty when the feature gets no sheet. A bilateral page
/// paired with a position page comes first when the feature's own format is Bilateral.
/// A scanned polyline gives ProfileBand alone.
[[nodiscard]] std::vector<TolerancePageKind> ChooseTolerancePages(const ent_tp& feature);

/// The sheet's tab caption of a page.
[[nodiscard]] const char* TolerancePageCaption(TolerancePageKind kind);
