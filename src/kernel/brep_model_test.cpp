/*
 * Checks solid models whose dimensions are known in advance: recognition of faces and edges,
 * movement and scaling, the backup file, and the display meshes and lines. Most tests start from a
 * block with a bore and a countersink, so one set of numbers explains their expectations.
 * Recognition runs on the model as built and again after a trip through IGES. The transform test
 * is a chain in which each step works on the result of the one before, so its order matters.
 */
#include "kernel/brep.h"

#include "kernel/iges_io.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A 4 x 3 x 2 block with a bore of radius 0.5 through (2, 1.5) and a 45 degree
// countersink from radius 0.5 at z 1.5 to radius 1 at the top face.
std::unique_ptr<IwBrep> MakeBlockWithBoreAndCone()
{
    std::unique_ptr<IwBrep> block, bore, sink;
    EXPECT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
    IwAxis2Placement axis;
    // The bore tool runs from z = -1 to z = 3 and so sticks out of the block by 1 at both ends.
    // Its caps do not coincide with the block's faces, and the cut goes right through.
    EXPECT_EQ(axis.SetCanonical({2, 1.5, -1}, {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    EXPECT_EQ(IwBrep::CreateFrustum(axis, 0.5, 0.5, 4, bore), IW_SUCCESS);
    // The same placement is set again for the countersink. From z = 1.5 with height 0.5 the cone
    // ends at z = 2, level with the top face.
    EXPECT_EQ(axis.SetCanonical({2, 1.5, 1.5}, {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    EXPECT_EQ(IwBrep::CreateFrustum(axis, 0.5, 1.0, 0.5, sink), IW_SUCCESS);
    EXPECT_EQ(block->Subtract(*bore), IW_SUCCESS);
    // The cone starts with the bore's radius, so the two cuts meet in one circle at z = 1.5 and
    // leave a bore wall 1.5 high.
    EXPECT_EQ(block->Subtract(*sink), IW_SUCCESS);
    return block;
}

std::vector<IwCanonicalSurface> FacesOf(const IwBrep& brep)
{
    std::vector<IwCanonicalSurface> faces(static_cast<size_t>(brep.GetFaceCount()));
    // EXPECT, not ASSERT: an ASSERT can only be used in a function returning void. A face that
    // fails is reported and keeps its default kind, Other.
    for (int i = 0; i < brep.GetFaceCount(); ++i)
        EXPECT_EQ(brep.GetFaceCanonical(i, faces[static_cast<size_t>(i)]), IW_SUCCESS);
    return faces;
}

// Recognition as read back from an IGES file: the translator may hand faces over as
// surfaces of revolution or B-splines.
std::unique_ptr<IwBrep> ThroughIges(const IwBrep& brep)
{
    HwIgesWriter writer;
    writer.AddBrep(brep);
    const std::string path = testsupport::MakeTempDir("brep") + "/model.igs";
    EXPECT_EQ(writer.Write(path), IW_SUCCESS);
    HwIgesImport import;
    EXPECT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
    // The reader hands over a list of breps; merging them lets the face counts cover the whole
    // model.
    auto merged = IwBrep::CreateEmpty();
    for (const auto& part : import.breps)
        EXPECT_EQ(merged->MergeBrep(*part), IW_SUCCESS);
    return merged;
}

} // namespace

// The block must show six planes, the bore and the countersink, whether it was just built or came
// back from IGES, where no face may remain a revolution or a B-spline.
TEST(IwBrepRecognitionTest, FindsThePlanesBoreAndCountersinkOfABlock)
{
    const auto block = MakeBlockWithBoreAndCone();
    struct Source {
        const char* name;
        std::unique_ptr<IwBrep> brep;
    };
    // The block is built a second time because Source owns its model, while the first one is only
    // written to IGES.
    Source sources[] = {{"built", MakeBlockWithBoreAndCone()}, {"read from IGES", ThroughIges(*block)}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        int planes = 0, cylinders = 0, cones = 0, others = 0;
        for (const IwCanonicalSurface& f : FacesOf(*source.brep)) {
            switch (f.kind) {
            case IwSurfaceKind::Plane: {
                ++planes;
                const IwVector3d& n = f.placement.GetZAxis();
                const IwVector3d& o = f.placement.GetOrigin();
                // Outward normals: the face at z = 2 looks up, the one at x = 0 to -X ...
                if (std::fabs(n.z) > 0.99) {
                    // The z-facing planes lie at 0 and 2, so a limit of 1 tells them apart: the
                    // upper one must have normal z +1 and the lower one -1.
                    EXPECT_NEAR(n.z, o.z > 1 ? 1.0 : -1.0, 1e-9);
                }
                if (std::fabs(n.x) > 0.99) {
                    // The same test for the planes at x = 0 and x = 4, divided at 2.
                    EXPECT_NEAR(n.x, o.x > 2 ? 1.0 : -1.0, 1e-9);
                }
                break;
            }
            case IwSurfaceKind::Cylinder: {
                ++cylinders;
                EXPECT_NEAR(f.radius, 0.5, 1e-7);
                // Either sense of the axis is accepted.
                EXPECT_NEAR(std::fabs(f.placement.GetZAxis().z), 1.0, 1e-9);
                EXPECT_NEAR(f.placement.GetOrigin().x, 2.0, 1e-7);
                EXPECT_NEAR(f.placement.GetOrigin().y, 1.5, 1e-7);
                // The block is 2 high and the countersink takes the upper 0.5, which leaves 1.5 of
                // bore wall.
                EXPECT_NEAR(f.height, 1.5, 1e-6);
                break;
            }
            case IwSurfaceKind::Cone: {
                ++cones;
                // The radius grows by 0.5 over a height of 0.5, hence 45 degrees.
                EXPECT_NEAR(f.halfAngle, std::numbers::pi / 4, 1e-7);
                EXPECT_NEAR(std::min(f.radius, f.topRadius), 0.5, 1e-6);
                // Which end carries the larger radius depends on the sense of the axis, so the two
                // are compared by size.
                EXPECT_NEAR(std::max(f.radius, f.topRadius), 1.0, 1e-6);
                EXPECT_NEAR(f.height, 0.5, 1e-6);
                break;
            }
            default:
                ++others;
            }
        }
        EXPECT_EQ(planes, 6);
        // At least one, so a round face delivered in several pieces still passes.
        EXPECT_GE(cylinders, 1);
        EXPECT_GE(cones, 1);
        EXPECT_EQ(others, 0);
    }
}

TEST(IwBrepRecognitionTest, FindsLinesAndCirclesAmongTheEdges)
{
    const auto block = MakeBlockWithBoreAndCone();
    int lines = 0, circles = 0;
    for (int i = 0; i < block->GetCurveCount(); ++i) {
        IwCanonicalCurve c;
        ASSERT_EQ(block->GetCurveCanonical(i, c), IW_SUCCESS);
        if (c.kind == IwCurveKind::Line)
            ++lines;
        if (c.kind == IwCurveKind::Circle) {
            ++circles;
            // Two radii occur: 0.5 at the bottom of the bore and where it meets the countersink,
            // and 1.0 at the top rim.
            EXPECT_TRUE(std::fabs(c.radius - 0.5) < 1e-7 || std::fabs(c.radius - 1.0) < 1e-7) << c.radius;
            EXPECT_NEAR(c.placement.GetOrigin().x, 2.0, 1e-7);
        }
    }
    // The block's twelve edges and the seams of the bore and the countersink.
    EXPECT_EQ(lines, 14);
    // The three rims lie at z = 0, z = 1.5 and z = 2; a rim split into arcs would give more.
    EXPECT_GE(circles, 3);
    IwCanonicalCurve none;
    // The count itself is the first index past the end, and -1 below lies before the start.
    EXPECT_EQ(block->GetCurveCanonical(block->GetCurveCount(), none), IW_ERR_BAD_ARGUMENT);
    IwCanonicalSurface noFace;
    EXPECT_EQ(block->GetFaceCanonical(-1, noFace), IW_ERR_BAD_ARGUMENT);
}

TEST(IwBrepTransformTest, MovesMirrorsAndScalesTheModel)
{
    std::unique_ptr<IwBrep> block;
    ASSERT_EQ(IwBrep::CreateBlock({1, 2, 3}, {2, 4, 6}, block), IW_SUCCESS);
    IwAxis2Placement quarterTurn;
    // X goes to +Y and Y to -X, a quarter turn about Z, followed by a shift of 10 along x.
    ASSERT_EQ(quarterTurn.SetCanonical({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}), IW_SUCCESS);
    ASSERT_EQ(block->Transform(quarterTurn), IW_SUCCESS);
    IwVector3d low, high;
    ASSERT_TRUE(block->GetBoundingBox(low, high));
    // (x, y, z) goes to (10 - y, x, z).
    EXPECT_NEAR(low.x, 6, 1e-9);
    // The block's y range of 2 to 4 becomes x from 10 - 4 = 6 to 10 - 2 = 8. Its x range of 1 to 2
    // becomes y, and z stays at 3 to 6.
    EXPECT_NEAR(high.x, 8, 1e-9);
    EXPECT_NEAR(low.y, 1, 1e-9);
    EXPECT_NEAR(high.z, 6, 1e-9);

    // X and Y of this placement are the machine's Y and Z, so the mirror plane is x = 0 and the
    // range 6 to 8 becomes -8 to -6.
    IwAxis2Placement yz;
    ASSERT_EQ(yz.SetCanonical({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), IW_SUCCESS);
    ASSERT_EQ(block->Mirror(yz), IW_SUCCESS);
    ASSERT_TRUE(block->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, -8, 1e-9);
    EXPECT_NEAR(high.x, -6, 1e-9);

    // The default placement moves nothing, which leaves the scaling alone: x = -8 goes to -4 and z
    // = 6 to 3.
    ASSERT_EQ(block->Transform(IwAxis2Placement(), 0.5), IW_SUCCESS);
    ASSERT_TRUE(block->GetBoundingBox(low, high));
    EXPECT_NEAR(low.x, -4, 1e-9);
    EXPECT_NEAR(high.z, 3, 1e-9);
    // A scale of 0 would collapse the model to a point and is refused.
    EXPECT_EQ(block->Transform(IwAxis2Placement(), 0.0), IW_ERR_BAD_ARGUMENT);
}

TEST(IwBrepFileTest, BackupRestoresTheModelAndAFailedReadKeepsIt)
{
    const auto block = MakeBlockWithBoreAndCone();
    const std::string path = testsupport::MakeTempDir("brep") + "/backup.brep";
    ASSERT_EQ(block->WriteToFile(path), IW_SUCCESS);
    // Starting from an empty model shows that the faces and curves compared below come from the
    // file.
    auto restored = IwBrep::CreateEmpty();
    ASSERT_EQ(restored->ReadFromFile(path), IW_SUCCESS);
    EXPECT_EQ(restored->GetFaceCount(), block->GetFaceCount());
    EXPECT_EQ(restored->GetCurveCount(), block->GetCurveCount());

    // The failed read goes into a model that already has content, so the face count after it shows
    // whether that content survived.
    EXPECT_EQ(restored->ReadFromFile(path + ".missing"), IW_ERR_GENERAL);
    EXPECT_EQ(restored->GetFaceCount(), block->GetFaceCount());
}

TEST(IwBrepMeshTest, TessellatesFacesWithOutwardNormalsAndCurvesAsPolylines)
{
    std::unique_ptr<IwBrep> block;
    ASSERT_EQ(IwBrep::CreateBlock({0, 0, 0}, {1, 1, 1}, block), IW_SUCCESS);
    for (int i = 0; i < block->GetFaceCount(); ++i) {
        IwFaceMesh mesh;
        ASSERT_EQ(block->TessellateFace(i, 0.01, mesh), IW_SUCCESS);
        // Six indices are two triangles, the fewest that cover a square face.
        ASSERT_GE(mesh.triangles.size(), 6u);
        IwCanonicalSurface plane;
        ASSERT_EQ(block->GetFaceCanonical(i, plane), IW_SUCCESS);
        // The winding of every triangle agrees with the face's outward normal.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const IwVector3d& a = mesh.vertices[static_cast<size_t>(mesh.triangles[t])];
            const IwVector3d& b = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])];
            const IwVector3d& c = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])];
            // The cross product of two sides points to where the corners run counter-clockwise. A
            // positive dot product with the outward normal means the triangle faces out of the
            // material.
            EXPECT_GT((b - a).Cross(c - a).Dot(plane.placement.GetZAxis()), 0.0);
        }
        EXPECT_GT(mesh.normals[0].Dot(plane.placement.GetZAxis()), 0.99);
    }
    std::vector<IwVector3d> points;
    ASSERT_EQ(block->PolylineOfCurve(0, 0.01, points), IW_SUCCESS);
    ASSERT_GE(points.size(), 2u);
    // Every edge of the unit cube is straight and 1 long, so the end points are 1 apart whichever
    // edge has index 0.
    EXPECT_NEAR((points.back() - points.front()).Length(), 1.0, 1e-9);
    IwFaceMesh none;
    // A cube has faces 0 to 5, so 6 is the first index out of range.
    EXPECT_EQ(block->TessellateFace(6, 0.01, none), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(block->TessellateFace(0, 0.0, none), IW_ERR_BAD_ARGUMENT);
}

// The top face of the block with the countersunk bore: 4 x 3 at z = 2 with a hole of
// radius 1 around (2, 1.5).
TEST(IwBrepMeshTest, FaceLinesFollowTheBoundaryAndStayOffTheHole)
{
    const std::unique_ptr<IwBrep> block = MakeBlockWithBoreAndCone();
    // Stays -1 when no face matches, which the assertion after the loop catches before top is used
    // as an index.
    int top = -1;
    for (int i = 0; i < block->GetFaceCount(); ++i) {
        IwCanonicalSurface face;
        ASSERT_EQ(block->GetFaceCanonical(i, face), IW_SUCCESS);
        if (face.kind == IwSurfaceKind::Plane && std::fabs(face.placement.GetOrigin().z - 2.0) < 1e-9)
            top = i;
    }
    ASSERT_GE(top, 0);
    // Distance in the xy plane from the bore's axis at (2, 1.5); the hole in the top face is where
    // it is below 1.
    auto distanceToAxis = [](const IwVector3d& p) { return std::hypot(p.x - 2.0, p.y - 1.5); };

    std::vector<std::vector<IwVector3d>> boundary;
    ASSERT_EQ(block->BoundaryOfFace(top, 0.001, boundary), IW_SUCCESS);
    bool outer = false, hole = false;
    for (const auto& line : boundary)
        for (const IwVector3d& p : line) {
            EXPECT_NEAR(p.z, 2.0, 1e-9);
            // Points at x = 0 or x = 4 prove that the outer rectangle was returned, and points at
            // distance 1 from the axis prove the same for the hole.
            outer = outer || p.x < 1e-9 || p.x > 4 - 1e-9;
            hole = hole || std::fabs(distanceToAxis(p) - 1.0) < 1e-6;
        }
    EXPECT_TRUE(outer);
    EXPECT_TRUE(hole) << "the countersink's rim bounds the face too";

    std::vector<std::vector<IwVector3d>> iso;
    ASSERT_EQ(block->IsoLinesOfFace(top, 3, iso), IW_SUCCESS);
    // Two of the three lines each way cross the hole and are cut there: more than 6 segments.
    EXPECT_GT(iso.size(), 6u);
    for (const auto& line : iso)
        for (const IwVector3d& p : line) {
            EXPECT_NEAR(p.z, 2.0, 1e-9);
            // The small allowance admits points on the rim itself, which count as part of the
            // face.
            EXPECT_GT(distanceToAxis(p), 1.0 - 1e-6);
        }
    // iso still holds the lines of the previous call, so finding it empty shows that count 0
    // clears the list.
    EXPECT_EQ(block->IsoLinesOfFace(top, 0, iso), IW_SUCCESS);
    EXPECT_TRUE(iso.empty());
    EXPECT_EQ(block->IsoLinesOfFace(block->GetFaceCount(), 2, iso), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(block->BoundaryOfFace(-1, 0.01, boundary), IW_ERR_BAD_ARGUMENT);
}
