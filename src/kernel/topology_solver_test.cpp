// Point solving against B-reps whose nearest points are known by hand: a square plane
// patch and a cylinder.
#include "kernel/brep.h"
#include "kernel/bspline_surface.h"
#include "kernel/context.h"
#include "kernel/topology_solver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectSolverVectorNear(const IwVector3d& got, const IwVector3d& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The point of a solution's first object at its parameters.
IwVector3d FirstObjectPoint(const IwSolution& s)
{
    // The far-off start value makes the caller's comparison fail too when nothing could be
    // evaluated.
    IwVector3d p(1e9, 1e9, 1e9);
    EXPECT_FALSE(s.objects.empty());
    // EXPECT_FALSE records a failure but carries on, so this guard keeps objects[0] from being
    // read on an empty list.
    if (!s.objects.empty()) {
        EXPECT_EQ(s.objects[0].EvaluatePoint(s.parameters, p), IW_SUCCESS);
    }
    return p;
}

// Makes a model from one surface. It returns a value, so it cannot use the ASSERT macros; a failed
// creation is recorded and the pointer still returned.
std::unique_ptr<IwBrep> BrepOf(IwContext& context, const IwBSplineSurface& surface)
{
    const IwBSplineSurface* surfaces[] = {&surface};
    std::unique_ptr<IwBrep> brep;
    EXPECT_EQ(IwBrep::CreateFromSurfaces(context, surfaces, brep), IW_SUCCESS);
    return brep;
}

// Runs the query with a limit of 1e20, so that no answer in these tests is dropped for its
// distance, and without a starting guess.
std::vector<IwSolution> Solve(const IwBrep& brep, const IwVector3d& point)
{
    std::vector<IwSolution> solutions;
    EXPECT_EQ(IwTopologySolver::BrepPointSolve(brep, point, IW_SO_MINIMIZE, IW_SR_ALL, 1e-6, 1e20, nullptr, solutions),
              IW_SUCCESS);
    return solutions;
}

// Covers the three kinds of support a patch offers: its inside, its border and its corners.
TEST(IwTopologySolverTest, SolvesAPointAgainstAPlanePatch)
{
    IwContext context;
    // The square 0..2 x 0..2 in the plane z = 1.
    std::unique_ptr<IwBSplineSurface> square;
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}, square),
              IW_SUCCESS);
    const std::unique_ptr<IwBrep> brep = BrepOf(context, *square);
    ASSERT_TRUE(brep);
    EXPECT_EQ(brep->GetFaceCount(), 1);

    struct Case { const char* name; IwVector3d query, nearest; IwObjectKind kind; };
    // The distances are 3 for both inside cases (z from 4 or -2 to 1), 1 beside the edge, and
    // sqrt(1 + 1 + 1), about 1.732, off the corner.
    const Case cases[] = {{"above the inside", {0.5, 1.5, 4}, {0.5, 1.5, 1}, IwObjectKind::Face},
                          {"below the inside", {1.2, 0.3, -2}, {1.2, 0.3, 1}, IwObjectKind::Face},
                          {"beside an edge", {3, 1, 1}, {2, 1, 1}, IwObjectKind::Edge},
                          {"off a corner", {-1, -1, 2}, {0, 0, 1}, IwObjectKind::Vertex}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<IwSolution> solutions = Solve(*brep, c.query);
        ASSERT_FALSE(solutions.empty());
        // Several solutions may describe the same point, so each one must give the expected place
        // and distance.
        for (const IwSolution& s : solutions) {
            ExpectSolverVectorNear(FirstObjectPoint(s), c.nearest, 1e-7);
            EXPECT_NEAR(s.distance, (c.query - c.nearest).Length(), 1e-7);
        }
        // The kind is looser: one solution with the expected kind is enough, whatever the others
        // lie on.
        bool kindSeen = false;
        for (const IwSolution& s : solutions)
            kindSeen = kindSeen || s.objects[0].GetKind() == c.kind;
        EXPECT_TRUE(kindSeen);
    }
}

// The nearest point on a cylinder keeps the query's z and moves along the radius to the wall,
// which gives the expected values directly.
TEST(IwTopologySolverTest, SolvesAPointAgainstACylinder)
{
    IwContext context;
    IwAxis2Placement placement;
    // Axis along +Z from the origin, radius 1, height 10.
    ASSERT_EQ(placement.SetCanonical({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    std::unique_ptr<IwBSplineSurface> cylinder;
    // Equal radii and a sweep from 0 to 360 degrees make the cone patch a full cylinder.
    ASSERT_EQ(IwBSplineSurface::CreateConePatch(context, placement, 1.0, 1.0, 0.0, 360.0, 10.0, 0, cylinder),
              IW_SUCCESS);
    const std::unique_ptr<IwBrep> brep = BrepOf(context, *cylinder);
    ASSERT_TRUE(brep);

    struct Case { const char* name; IwVector3d query, nearest; };
    // About 0.7071, the x and y of the point at 45 degrees on the unit circle.
    const double r = 1.0 / std::sqrt(2.0);
    // The inside point is about 0.354 from the axis, so its nearest point lies outward, about
    // 0.646 away. The diagonal one is about 2.828 from the axis and moves inward by about 1.828.
    const Case cases[] = {{"outside on +Y", {0, 3, 5}, {0, 1, 5}},
                          {"inside, off axis", {-0.25, -0.25, 2}, {-r, -r, 2}},
                          {"outside diagonal", {2, 2, 7}, {r, r, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<IwSolution> solutions = Solve(*brep, c.query);
        ASSERT_FALSE(solutions.empty());
        for (const IwSolution& s : solutions) {
            // The nearest points have z of 5, 2 and 7, well clear of the rims at 0 and 10, so the
            // support must be the face with both of its parameters.
            EXPECT_EQ(s.objects[0].GetKind(), IwObjectKind::Face);
            EXPECT_EQ(s.parameters.size(), 2u);
            ExpectSolverVectorNear(FirstObjectPoint(s), c.nearest, 1e-6);
        }
    }
}

// Separates two outcomes that both leave the list empty: success with everything too far away, and
// a refused request.
TEST(IwTopologySolverTest, DropsSolutionsBeyondTheLimitAndRefusesOtherOperations)
{
    IwContext context;
    std::unique_ptr<IwBSplineSurface> square;
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, square),
              IW_SUCCESS);
    const std::unique_ptr<IwBrep> brep = BrepOf(context, *square);
    // Starts with three default entries, so an empty list afterwards proves that the call replaces
    // the contents and does not append.
    std::vector<IwSolution> solutions(3);
    // The query is 5 above the square and the limit is 4, so the only distance found is too large,
    // which still counts as success.
    EXPECT_EQ(IwTopologySolver::BrepPointSolve(*brep, {0.5, 0.5, 5}, IW_SO_MINIMIZE, IW_SR_ALL, 1e-6, 4.0, nullptr,
                                               solutions),
              IW_SUCCESS);
    EXPECT_TRUE(solutions.empty());
    // Operation 1 is not IW_SO_MINIMIZE, so the call is refused although the limit would now admit
    // the answer.
    EXPECT_EQ(IwTopologySolver::BrepPointSolve(*brep, {0.5, 0.5, 5}, 1, IW_SR_ALL, 1e-6, 1e20, nullptr, solutions),
              IW_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(solutions.empty());
}

TEST(IwTopologySolverTest, SolutionObjectsRefuseMissingParameters)
{
    IwContext context;
    std::unique_ptr<IwBSplineSurface> square;
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, square),
              IW_SUCCESS);
    const std::unique_ptr<IwBrep> brep = BrepOf(context, *square);
    // The query is 1 above the middle of the square, so the first object is the face, which needs
    // two parameters.
    const std::vector<IwSolution> solutions = Solve(*brep, {0.5, 0.5, 1});
    ASSERT_FALSE(solutions.empty());
    IwVector3d p(7, 7, 7);
    const double oneParameter[] = {0.5};
    // One value is too few for a face. The sevens in p, compared with zero tolerance, show that
    // the output was not written.
    EXPECT_EQ(solutions[0].objects[0].EvaluatePoint(oneParameter, p), IW_ERR_BAD_ARGUMENT);
    ExpectSolverVectorNear(p, {7, 7, 7}, 0.0);
}

// Two unit squares, one in z = 0 and one in x = 1, meet along the edge from (1, 0, 0) to (1, 1,
// 0).
TEST(IwBrepTest, SewsSurfacesIntoOneModel)
{
    IwContext context;
    std::unique_ptr<IwBSplineSurface> a, b;
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, a), IW_SUCCESS);
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}, b), IW_SUCCESS);
    const IwBSplineSurface* surfaces[] = {a.get(), b.get()};
    std::unique_ptr<IwBrep> brep;
    ASSERT_EQ(IwBrep::CreateFromSurfaces(context, surfaces, brep), IW_SUCCESS);
    EXPECT_EQ(brep->GetFaceCount(), 2);
    EXPECT_EQ(brep->GetEdgeCount(), 7); // the shared edge counts once
    // Four corners each, less the two that the squares share: 4 + 4 - 2 = 6.
    EXPECT_EQ(brep->GetVertexCount(), 6);
    std::unique_ptr<IwBrep> none;
    // An empty list of surfaces is an error, and the output pointer stays null.
    EXPECT_EQ(IwBrep::CreateFromSurfaces(context, {}, none), IW_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(none);
}

} // namespace
