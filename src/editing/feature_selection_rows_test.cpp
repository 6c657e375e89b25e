/*
 * Checks the row functions of the Feature Selection dialog without opening a window. Most tests
 * are tables of named cases run through one loop, with the case name traced so that a failure
 * shows which entry broke. The row-building tests share a fixture that fills a small program with
 * records under different PCS entries, one of them deleted. Expected rows are compared by their
 * shown numbers, while ids are looked up from the store.
 */
#include "editing/feature_selection_rows.h"

#include "editing/editing_test_support.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/view_tp.h"

#include <gtest/gtest.h>

using editingtest::Append;

namespace {

// Reduces rows to their shown numbers, so one comparison covers which rows appear and in what
// order.
std::vector<std::string> Numbers(const std::vector<SelectionRow>& rows)
{
    std::vector<std::string> numbers;
    for (const SelectionRow& row : rows)
        numbers.push_back(row.number);
    return numbers;
}

// Sets just the kind and the two codes that the icon choice reads; the other fields keep their
// defaults.
ent_tp Record(std::int16_t kind, char creation, char planeCode)
{
    ent_tp f;
    f.m_kind = kind;
    f.m_creationCode = creation;
    f.m_planeCode = planeCode;
    return f;
}

} // namespace

TEST(FeatureIconIndexTest, GivesEachKindItsIconAndMarksTheRest)
{
    struct Case {
        const char* name;
        ent_tp record;
        int icon;
    };
    // Several entries differ in a single code to pin the branch order: a point with '8' is an axis
    // point when created by 'M' but kOtherPoint with 'E', and Intersect4 has an icon with 'O' and
    // none with 'I'.
    const Case cases[] = {
        {"point along -Y", Record(Kind::Point, 'M', '1'), selectionicon::kAxisPoint},
        {"point along +Z", Record(Kind::Point, 'M', '8'), selectionicon::kAxisPoint},
        {"point in the XY plane", Record(Kind::Point, 'M', 'A'), selectionicon::kPlanePoint},
        {"point in the ZX plane", Record(Kind::Point, 'R', 'C'), selectionicon::kPlanePoint},
        {"vector point keeps its own icon", Record(Kind::Point, 'E', '8'), selectionicon::kOtherPoint},
        {"3-D point", Record(Kind::Point, 'M', '5'), selectionicon::kOtherPoint},
        {"circle", Record(Kind::Circle, 'M', '2'), selectionicon::kCircle},
        {"line", Record(Kind::Line, 'M', 'A'), selectionicon::kLine},
        {"plane", Record(Kind::Plane, 'M', '8'), selectionicon::kPlane},
        {"sphere", Record(Kind::Sphere, 'M', '5'), selectionicon::kSphere},
        {"cylinder", Record(Kind::Cylinder, 'M', '2'), selectionicon::kCylinder},
        {"cone", Record(Kind::Cone, 'M', '2'), selectionicon::kCone},
        {"oval slot", Record(Kind::Intersect4, 'O', '2'), selectionicon::kOvalSlot},
        {"four-point intersection", Record(Kind::Intersect4, 'I', '2'), selectionicon::kNone},
        {"thread location", Record(Kind::ThreadLocation, 'M', '2'), selectionicon::kNone},
        {"distance", Record(Kind::Distance, 'C', 'A'), selectionicon::kNone},
        {"angle", Record(Kind::Angle, 'C', 'A'), selectionicon::kNone},
        {"program step", Record(Kind::ProgramStep, 0, 0), selectionicon::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FeatureIconIndex(c.record), c.icon);
    }
}

class BuildSelectionRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Table entry 2 carries serial 1, entry 3 serial 2: indexes and serials differ.
        Pcs().Build(2).m_serial = 1;
        Pcs().Build(3).m_serial = 2;
        Add(Kind::Point, 0, 'M', '8');          // 1
        Add(Kind::Circle, 2, 'M', '2');         // 2
        Add(Kind::ProgramStep, 2, 0, 0);        // 3
        Add(Kind::Distance, 2, 'C', 'A');       // 4
        Add(Kind::ThreadLocation, 3, 'M', '2'); // 5
        Add(Kind::Plane, 3, 'M', '8');          // 6
        // The deleted record sits at PCS index 0, so it would show up under both the MCS and ALL
        // filters if the flag were ignored.
        Add(Kind::Line, 0, 'M', 'A')->m_formatFlags.SetFormat(formatbit::kDeleted); // 7
    }
    // Takes a PCS table index, not a serial, and returns the record so that the caller can go on
    // changing it.
    ent_tp* Add(std::int16_t kind, int pcsIndex, char creation, char planeCode)
    {
        ent_tp* f = Append(m_store, kind, "", creation);
        f->m_pcsNumber = pcsIndex;
        f->m_planeCode = planeCode;
        return f;
    }
    // Looks the id up by number, since rows and filters carry unique ids and these need not equal
    // the feature numbers.
    std::uint32_t IdOf(int number) const { return static_cast<std::uint32_t>(m_store.Program()->GetIdByNumber(number)); }

    FeatureStore m_store;
};

TEST_F(BuildSelectionRowsTest, FiltersByPcsSerialFeatureKindOrGraphicSelection)
{
    struct Case {
        const char* name;
        SelectionFilter filter;
        std::vector<std::string> numbers;
    };
    SelectionFilter picked;
    picked.pcs = 0; // the graphic selection overrides the PCS filter
    picked.graphicSelection = true;
    // The ids are given as 6 then 2 while the case expects 2 then 6, which shows that the order
    // comes from the program and not from the selection.
    picked.selectedIds = {IdOf(6), IdOf(2)};
    // The copy keeps graphicSelection set with no ids: an empty selection must give an empty list
    // and not fall back to the PCS filter.
    SelectionFilter pickedNothingNumbered = picked;
    pickedNothingNumbered.selectedIds = {};
    // Each filter lists pcs, onlyFeatures, graphicSelection, selectedIds and cadPicks in that
    // order. Serial 1 belongs to table entry 2 and so finds records 2, 3 and 4; comparing indexes
    // would find none. In the CAD case serial 2 matches records 5 and 6, onlyFeatures drops the
    // thread location 5, and both picks follow 6.
    const Case cases[] = {
        {"ALL shows every numbered feature but the deleted one", {SelectionFilter::kAllPcs, false, false, {}, {}},
         {"1", "2", "3", "4", "5", "6"}},
        {"MCS shows serial 0", {0, false, false, {}, {}}, {"1"}},
        {"a PCS by its serial, not its table index", {1, false, false, {}, {}}, {"2", "3", "4"}},
        {"only features hides steps, distances and thread locations",
         {SelectionFilter::kAllPcs, true, false, {}, {}}, {"1", "2", "6"}},
        {"the graphic selection decides, in program order", picked, {"2", "6"}},
        {"a selection of no feature shows none", pickedNothingNumbered, {}},
        {"CAD rows follow the features", {2, true, false, {}, {5003, 20001}}, {"6", "5003", "20001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Numbers(BuildSelectionRows(m_store.Program(), c.filter)), c.numbers);
    }
}

TEST_F(BuildSelectionRowsTest, RowsCarryIdsIconsAndThePreselection)
{
    SelectionFilter filter;
    filter.graphicSelection = true;
    filter.selectedIds = {IdOf(2)};
    filter.cadPicks = {5007};
    const std::vector<SelectionRow> rows = BuildSelectionRows(m_store.Program(), filter);
    // Stops the test here if the count is off, because the lines below index rows 0 and 1.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].itemData, IdOf(2));
    EXPECT_EQ(rows[0].icon, selectionicon::kCircle);
    EXPECT_TRUE(rows[0].selected);
    // The expected text is asked from the record with the same arguments BuildSelectionRows
    // passes, so the test does not depend on the wording of descriptions.
    EXPECT_EQ(rows[0].description, m_store.Program()->FindByNumber(2)->GetDescription(m_store.Program()->m_featureList, false, false, 0, false, false));
    EXPECT_EQ(rows[1].itemData, 5007u);
    EXPECT_EQ(rows[1].icon, selectionicon::kCad);
    EXPECT_EQ(rows[1].description, "CAD Model - Face");
    EXPECT_FALSE(rows[1].selected);

    // selectedIds still holds feature 2 here, so this shows that the flag, and not the id list,
    // controls the preselection.
    filter.graphicSelection = false;
    for (const SelectionRow& row : BuildSelectionRows(m_store.Program(), filter))
        EXPECT_FALSE(row.selected) << row.number << ": only the graphic selection preselects";
    // The default filter has no CAD picks, so a null program leaves nothing to list.
    EXPECT_TRUE(BuildSelectionRows(nullptr, SelectionFilter{}).empty());
}

TEST(CheckSelectionCountTest, AsksExactlyTwoOrAMinimum)
{
    struct Case {
        const char* name;
        int selected;
        bool exactlyTwo;
        int minimum;
        const char* button;
        std::string status;
    };
    // The full texts pin the argument order of messages 719 and 720 as well as the limits. With
    // exactlyTwo set the minimum plays no part: three selected is refused although it is above 2.
    // Two for a fit line sits right on its minimum and passes.
    const Case cases[] = {
        {"distance with three", 3, true, 2, "Distance",
         "You have 3 features selected. The Distance command requires exactly 2 features."},
        {"intersection with one", 1, true, 2, "Intersection",
         "You have 1 features selected. The Intersection command requires exactly 2 features."},
        {"angle with two", 2, true, 2, "Angle ", ""},
        {"fit circle with two", 2, false, 3, "Fit Circle",
         "Fit Circle requires a minimum of 3 features. You must have selected only 2."},
        {"fit line with two", 2, false, 2, "Fit Line", ""},
        {"fit plane with many", 9, false, 3, "Fit Plane", ""},
        {"fit line with none", 0, false, 2, "Fit Line",
         "Fit Line requires a minimum of 2 features. You must have selected only 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckSelectionCount(c.selected, c.exactlyTwo, c.minimum, c.button), c.status);
    }
}

TEST(CollectSelectionIdsTest, LeavesCadAndNonFeatureRowsToJumpMode)
{
    // The icons are 3, 10, 32 and 9, so kOvalSlot tests the upper edge of what a construction
    // accepts. The ids 11 to 13 differ from the shown numbers 1 to 3, so a mix-up of the two would
    // be noticed.
    const std::vector<SelectionRow> rows = {
        {selectionicon::kCircle, 11, "1", "", false},
        {selectionicon::kCad, 5002, "5002", "", false},
        {selectionicon::kNone, 12, "2", "", false},
        {selectionicon::kOvalSlot, 13, "3", "", false},
    };
    struct Case {
        const char* name;
        std::vector<SelectionRow> rows;
        bool jump;
        std::vector<std::uint32_t> ids;
    };
    // The third case puts the CAD row first: two rows go in, one id comes out, so a selection
    // count can be larger than the number of operands.
    const Case cases[] = {
        {"browse keeps feature rows in list order", rows, false, {11, 13}},
        {"jump keeps every selected row", rows, true, {11, 5002, 12, 13}},
        {"one feature and one CAD row give one entry", {rows[1], rows[0]}, false, {11}},
        {"nothing selected", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectSelectionIds(c.rows, c.jump), c.ids);
    }
}

TEST(QuickJumpRowTest, FindsTheFirstRowWithTheNumber)
{
    struct Case {
        const char* name;
        std::vector<std::string> numbers;
        std::string typed;
        int row;
    };
    // "x" and empty text both parse as 0, and no row shows 0. In the case with the gap, 9 is
    // present after the empty number but is not reached. The descending case shows that the scan
    // does not rely on sorted rows.
    const Case cases[] = {
        {"a shown number", {"2", "5", "9"}, "5", 1},
        {"a number no row shows", {"2", "5", "9"}, "4", -1},
        {"not a number", {"2", "5", "9"}, "x", -1},
        {"empty text", {"2", "5", "9"}, "", -1},
        {"the scan stops at a row without a number", {"2", "", "9"}, "9", -1},
        {"sorted descending", {"9", "5", "2"}, "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickJumpRow(c.numbers, c.typed), c.row);
    }
}
