// A boundary representation held by the kernel, such as the loaded CAD model: faces
// with their edges and vertices. Built from surfaces; the solver answers queries on it.
#pragma once
#include "kernel/axis2_placement.h"
#include "kernel/kernel_status.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class IwContext;

/// What a face's surface is, as the recognition finds it.
enum class IwSurfaceKind { Plane, Cylinder, Cone, Sphere, Revolution, BSpline, Other };
/// What a curve is.
enum class IwCurveKind { Line, Circle, BSpline, Other };

/// The analytic form of a face, inches and radians, machine coordinates.
/// Plane: origin a point of the face, Z the normal pointing out of the material.
/// Cylinder and cone: origin on the axis at the face's lower end, Z along the axis;
/// radius there, topRadius at height along Z (equal for a cylinder), halfAngle of the
/// cone (0 for a cylinder). Sphere: origin the centre, radius.
struct IwCanonicalSurface {
    IwSurfaceKind kind = IwSurfaceKind::Other;
    IwAxis2Placement placement;
    double radius = 0.0;
    double topRadius = 0.0;
    double height = 0.0;
    double halfAngle = 0.0;
};

/// The analytic form of a curve. Line: point is its start, vector runs to its end.
/// Circle: placement origin the centre, Z the normal, radius; start and end angles
/// (radians from the placement's X axis) bound an arc, 0 to 2 pi for a full circle.
struct IwCanonicalCurve {
    IwCurveKind kind = IwCurveKind::Other;
    IwVector3d point;
    IwVector3d vector;
    IwAxis2Placement placement;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

/// A triangle mesh of one face: vertices with their normals, three indices a triangle.
struct IwFaceMesh {
    std::vector<IwVector3d> vertices;
    std::vector<IwVector3d> normals;
    std::vector<int> triangles;
};
class IwBSplineSurface;
struct IwBrepData;

class IwBrep {
public:
    ~IwBrep();
    IwBrep(const IwBrep&) = delete;
    IwBrep& operator=(const IwBrep&) = delete;

    /// One face per surface, each bounded by its parameter range, sewn where edges meet
    /// within the context's point tolerance. No surfaces give IW_ERR_BAD_ARGUMENT.
    static IwStatus CreateFromSurfaces(IwContext& context, std::span<const IwBSplineSurface* const> surfaces,
                                       std::unique_ptr<IwBrep>& out);

    /// Solids for building models: a block between two corners, a cylinder or cone
    /// frustum standing on the placement's origin along its Z axis (radius at the origin,
    /// topRadius at height). Degenerate sizes give IW_ERR_BAD_ARGUMENT.
    static IwStatus CreateBlock(const IwVector3d& low, const IwVector3d& high, std::unique_ptr<IwBrep>& out);
    static IwStatus CreateFrustum(const IwAxis2Placement& placement, double radius, double topRadius, double height,
                                  std::unique_ptr<IwBrep>& out);
    /// Removes the material of tool from this solid.
    IwStatus Subtract(const IwBrep& tool);

    /// A B-rep with nothing in it, to merge others into.
    static std::unique_ptr<IwBrep> CreateEmpty();

    /// Adds the topology of other (left unchanged) to this one.
    IwStatus MergeBrep(const IwBrep& other);

    /// Moves the model by the placement: a point p goes to origin + p.x X + p.y Y + p.z Z,
    /// after scaling about the machine origin by scale (1 keeps the size; at or below 0
    /// gives IW_ERR_BAD_ARGUMENT).
    IwStatus Transform(const IwAxis2Placement& placement, double scale = 1.0);
    /// Mirrors the model in the plane through the placement's origin spanned by its X and
    /// Y axes.
    IwStatus Mirror(const IwAxis2Placement& placement);

    /// The kernel's own B-rep file; the read replaces this model's content. A file that
    /// is missing or damaged gives IW_ERR_GENERAL and leaves the model unchanged.
    [[nodiscard]] IwStatus WriteToFile(const std::string& path) const;
    IwStatus ReadFromFile(const std::string& path);

    /// Smallest box around the model; false when it is empty.
    bool GetBoundingBox(IwVector3d& low, IwVector3d& high) const;

    /// Faces in a fixed order (index 0 ...), and every distinct edge of the model as its
    /// curve list (face edges and loose curves alike, in a fixed order).
    [[nodiscard]] int GetCurveCount() const;
    /// Analytic form of face or curve index; an index outside the lists gives
    /// IW_ERR_BAD_ARGUMENT. A face or curve of no analytic kind succeeds with the kinds
    /// Revolution, BSpline or Other.
    IwStatus GetFaceCanonical(int index, IwCanonicalSurface& out) const;
    IwStatus GetCurveCanonical(int index, IwCanonicalCurve& out) const;

    /// Triangles of face index within the chordal deflection (inches); the model keeps
    /// the mesh, so a second call is cheap. Normals point out of the material.
    IwStatus TessellateFace(int index, double deflection, IwFaceMesh& out) const;
    /// Points along curve index within the deflection, in order.
    IwStatus PolylineOfCurve(int index, double deflection, std::vector<IwVector3d>& out) const;
    /// The edges bounding face index, each as points within the deflection.
    IwStatus BoundaryOfFace(int index, double deflection, std::vector<std::vector<IwVector3d>>& out) const;
    /// count iso-parameter lines in each parameter direction of face index, evenly spaced
    /// inside its parameter range and cut where they leave the face; count 0 gives none.
    IwStatus IsoLinesOfFace(int index, int count, std::vector<std::vector<IwVector3d>>& out) const;

    [[nodiscard]] int GetFaceCount() const;
    [[nodiscard]] int GetEdgeCount() const;
    [[nodiscard]] int GetVertexCount() const;

    [[nodiscard]] const IwBrepData& Data() const { return *m_data; }

private:
    explicit IwBrep(std::unique_ptr<IwBrepData> data);
    void Invalidate();
    friend struct IwKernelAccess;
    std::unique_ptr<IwBrepData> m_data;
};
