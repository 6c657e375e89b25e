/*
 * Exercises storing, listing, applying, renaming and deleting views against a real MainObject. The
 * tests that store views first add a point through the host, because a program without features
 * has no record to keep them in; the last test covers that case.
 */
#include "graphics/stored_views.h"

#include "graphics/graphics_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredViewsTest, NumbersAreNeverReused)
{
    ScriptedGraphicsHost host;
    host.Add(Kind::Point);
    MainObject& program = *host.program;
    GraphicViewState view;
    EXPECT_EQ(AddStoredView(program, view), 1);
    EXPECT_EQ(AddStoredView(program, view), 2);
    EXPECT_EQ(AddStoredView(program, view), 3);
    // Deleting from the middle leaves a gap: the list then holds numbers 1 and 3, and the next
    // view gets 4, not the freed 2.
    EXPECT_TRUE(DeleteStoredView(program, 2));
    const std::vector<StoredViewEntry> views = ListStoredViews(program);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].name, "Viewport 1");
    EXPECT_EQ(views[1].name, "Viewport 3");
    EXPECT_EQ(AddStoredView(program, view), 4);
    EXPECT_EQ(ListStoredViews(program).back().name, "Viewport 4");
}

TEST(StoredViewsTest, ApplyRestoresTheViewAndMakesItActive)
{
    ScriptedGraphicsHost host;
    host.Add(Kind::Point);
    MainObject& program = *host.program;
    GraphicViewState stored;
    // The values differ from one another, so a mix-up between slots of the stored array would
    // show. The half sizes are positive, which keeps ApplyStoredView from replacing them.
    stored.angles[0] = 315;
    stored.angles[2] = 45;
    stored.halfSize = {3, 3, 40};
    stored.viewCentre = {1, 2, 0};
    stored.rotationCentre = {5, 6, 7};
    stored.glyphSize = 1.5;
    const int id = AddStoredView(program, stored);
    // Starts from a default view, so the values checked below must come from the stored one.
    GraphicViewState view;
    ASSERT_TRUE(ApplyStoredView(program, id, view));
    EXPECT_EQ(view.angles[0], 315);
    EXPECT_EQ(view.angles[2], 45);
    EXPECT_EQ(view.halfSize.z, 40);
    EXPECT_EQ(view.viewCentre.y, 2);
    EXPECT_EQ(view.rotationCentre.z, 7);
    EXPECT_EQ(view.glyphSize, 1.5);
    EXPECT_EQ(GetActiveView(program), id);
    EXPECT_FALSE(ApplyStoredView(program, 99, view));
}

TEST(StoredViewsTest, RenameAndMissingViews)
{
    ScriptedGraphicsHost host;
    host.Add(Kind::Point);
    MainObject& program = *host.program;
    const int id = AddStoredView(program, GraphicViewState{});
    EXPECT_TRUE(RenameStoredView(program, id, "Datum side"));
    EXPECT_EQ(ListStoredViews(program).front().name, "Datum side");
    // Number 42 was never given out, so both calls must report failure.
    EXPECT_FALSE(RenameStoredView(program, 42, "x"));
    EXPECT_FALSE(DeleteStoredView(program, 42));
}

TEST(StoredViewsTest, AProgramWithoutFeaturesStoresNothing)
{
    MainObject empty;
    // The number worked out here would be 1, but the attribute can neither be added nor found, so
    // the result is 0.
    EXPECT_EQ(AddStoredView(empty, GraphicViewState{}), 0);
    EXPECT_TRUE(ListStoredViews(empty).empty());
}

} // namespace
