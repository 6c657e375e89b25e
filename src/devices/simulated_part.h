// The part on the simulated machine's table: planes, spheres, cylinders and cones read
// from a small text file, and the first contact of the probe's ball with them.
//
// File format: one primitive per line; '#' starts a comment; blank lines are ignored;
// words are separated by blanks and compared without regard to case. Lengths are inches,
// or millimetres after a line "units mm" ("units inch" is the default), which must come
// before the first primitive. Angles are degrees. A key is followed by its numbers:
//
//   plane    at X Y Z  normal I J K  [size U V udir I J K | radius R]
//   sphere   at X Y Z  radius R  [inside]
//   cylinder at X Y Z  axis I J K  radius R  [length L]  [inside]
//   cone     at X Y Z  axis I J K  angle A  [range H1 H2]  [inside]
//
// plane:    `at` lies on the plane and `normal` points out of the material, toward the
//           probe. Without a bound the plane is unbounded; `size` makes it a U x V
//           rectangle centred on `at`, U along `udir` (projected into the plane), V across;
//           `radius` makes it a disc centred on `at`.
// sphere:   a ball of material; `inside` makes it a spherical hollow probed from within.
// cylinder: `at` is the centre of one end, `axis` points to the other end, `length` bounds
//           it (unbounded both ways without it). A shaft of material; `inside` makes it a
//           bore.
// cone:     `at` is the apex, `axis` the direction in which it opens, `angle` the half-angle
//           (0 < A < 90), `range` the distances from the apex along the axis that bound the
//           surface (0 <= H1 < H2; from the apex on without it). A cone of material;
//           `inside` makes it a countersink probed from within.
// `outside` may be written for the default. Material removed by `inside` primitives is
// removed from every other primitive too, so a plane with a bore through it has a hole.
// Only faces are touched: edges and corners between primitives are not simulated.
#pragma once
#include "devices/sim_vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class EPartPrimitive { Plane, Sphere, Cylinder, Cone };

/// One primitive, in inches and radians, directions of unit length.
struct SPartPrimitive {
    EPartPrimitive kind = EPartPrimitive::Plane;
    SSimVector at;                 ///< plane point, sphere centre, cylinder end, cone apex
    SSimVector direction;          ///< plane normal, cylinder or cone axis
    SSimVector udir;               ///< plane with a size: in-plane direction of U
    double radius = 0.0;           ///< sphere, cylinder; plane disc (0: not a disc)
    double sizeU = 0.0;            ///< plane rectangle (0: not a rectangle)
    double sizeV = 0.0;
    double length = 0.0;           ///< cylinder (0: unbounded)
    double halfAngle = 0.0;        ///< cone, radians
    double rangeFrom = 0.0;        ///< cone
    double rangeTo = 0.0;          ///< cone (0: unbounded)
    bool inside = false;           ///< hollow: material outside the primitive
    int line = 0;                  ///< line of the file it came from
};

/// Where the ball first touches the part.
struct SPartContact {
    double distance = 0.0;   ///< travelled along the direction, inches
    SSimVector centre;       ///< the ball's centre at contact
    SSimVector surfacePoint; ///< the touched point of the surface
    SSimVector normal;       ///< unit surface normal there, out of the material
    int primitive = -1;      ///< index of the touched primitive
};

struct SPartParseResult;

class CSimulatedPart {
public:
    /// Reads a part file's text; never throws. A text without any primitive is an error.
    [[nodiscard]] static SPartParseResult Parse(std::string_view text);
    /// Reads a part file; a file that cannot be read gives an error naming it.
    [[nodiscard]] static SPartParseResult Load(const std::string& path);

    [[nodiscard]] const std::vector<SPartPrimitive>& Primitives() const { return m_primitives; }

    /// First contact of a ball of `ballRadius` whose centre moves from `start` along the
    /// unit `direction` for at most `maxDistance`. Only a ball moving into the material
    /// touches: one that starts in contact and moves away, or starts inside the material,
    /// does not. Empty when nothing is touched.
    [[nodiscard]] std::optional<SPartContact> FirstContact(SSimVector start, SSimVector direction,
                                                           double maxDistance, double ballRadius) const;

private:
    explicit CSimulatedPart(std::vector<SPartPrimitive> primitives) : m_primitives(std::move(primitives)) {}

    [[nodiscard]] bool IsRemoved(SSimVector point, int except) const;
    void SeatInFunnel(const SPartPrimitive& p, int index, SSimVector start, SSimVector direction,
                      double maxDistance, double ballRadius, std::optional<SPartContact>& best) const;

    std::vector<SPartPrimitive> m_primitives;
};

/// A part, or the first error: "line 7: cylinder needs 'radius'".
struct SPartParseResult {
    std::optional<CSimulatedPart> part;
    std::string error;
};
