/*
 * Runs the IGES reader and writer end to end on temporary files, and the unit parser on bare
 * strings. A read test builds IGES text with a testsupport helper, stores it through WriteText,
 * reads it with hwiges_ReadIges and compares the canonical geometry with sizes in inches. The
 * crash test also calls HwIgesReadInProcess in a forked child, to learn which signal the damaged
 * file raises. The round-trip test reads back what the writer wrote. Many ASSERT lines guard the
 * indexing and dereferencing after them, so their order matters.
 */
#include "kernel/iges_io.h"

#include "kernel/brep.h"
#include "kernel/bspline_curve.h"
#include "kernel/bspline_surface.h"
#include "kernel/context.h"
#include "kernel/iges_units.h"
#include "support/iges_block.h"
#include "support/iges_text.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string WriteText(const std::string& name, const std::string& text)
{
    const std::string path = testsupport::MakeTempDir("iges") + "/" + name;
    // The stream is a temporary that dies at the end of this statement, so the text is flushed and
    // the file closed before the caller gets the path.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Returns the first face of the given kind or null, so a test need not know the order in which
// faces arrive. The pointer leads into the caller's vector and holds only while that vector is
// neither destroyed nor resized.
const IwCanonicalSurface* FindKind(const std::vector<IwCanonicalSurface>& faces, IwSurfaceKind kind)
{
    for (const IwCanonicalSurface& f : faces)
        if (f.kind == kind)
            return &f;
    return nullptr;
}

} // namespace

TEST(HwIgesReadTest, ScalesEveryUnitByItsOwnFactor)
{
    struct Case {
        const char* name;
        int flag;
        const char* unitName;
        double inchesPerUnit;
    };
    // The expected sizes in inches are the same for each unit, so a wrong factor shows up as wrong
    // geometry. Flag 3 takes the unit from the name while flag 10 means centimetres by itself;
    // both rows must give 10 / 25.4, about 0.3937.
    const Case cases[] = {
        {"inch", 1, "IN", 1.0},           {"millimetre", 2, "MM", 1 / 25.4},   {"named centimetre", 3, "CM", 10 / 25.4},
        {"foot", 4, "FT", 12.0},           {"mile", 5, "MI", 63360.0},          {"metre", 6, "M", 1000 / 25.4},
        {"kilometre", 7, "KM", 1e6 / 25.4}, {"mil", 8, "MIL", 0.001},          {"micron", 9, "UM", 0.001 / 25.4},
        {"centimetre", 10, "CM", 10 / 25.4}, {"microinch", 11, "UIN", 1e-6},
    };
    // A 2 x 3 inch plane patch at z = 1.5 and a cylinder of radius 0.5, 2 high.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteText(std::string(c.name) + ".igs",
                                           testsupport::IgesPlaneAndCylinder(c.flag, c.unitName, c.inchesPerUnit, 2.0,
                                                                             3.0, 1.5, 0.5, 2.0));
        HwIgesImport import;
        ASSERT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
        EXPECT_EQ(import.unitFlag, c.flag);
        // The tolerance scales with the factor: about 6e-8 for the mile's 63360, but 1e-18 for the
        // microinch's 1e-6, where a fixed 1e-6 would let a factor of zero pass.
        EXPECT_NEAR(import.inchesPerUnit, c.inchesPerUnit, c.inchesPerUnit * 1e-12);
        ASSERT_EQ(import.breps.size(), 1u);
        const IwBrep& brep = *import.breps[0];
        ASSERT_EQ(brep.GetFaceCount(), 2);
        std::vector<IwCanonicalSurface> faces(2);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(brep.GetFaceCanonical(i, faces[i]), IW_SUCCESS);
        // The file's values carry about 12 digits: relative tolerance from that.
        const double tol = 1e-8;
        const IwCanonicalSurface* plane = FindKind(faces, IwSurfaceKind::Plane);
        ASSERT_NE(plane, nullptr);
        EXPECT_NEAR(plane->placement.GetOrigin().z, 1.5, tol);
        const IwCanonicalSurface* cylinder = FindKind(faces, IwSurfaceKind::Cylinder);
        ASSERT_NE(cylinder, nullptr);
        EXPECT_NEAR(cylinder->radius, 0.5, tol);
        EXPECT_NEAR(cylinder->height, 2.0, tol);
        IwVector3d low, high;
        ASSERT_TRUE(brep.GetBoundingBox(low, high));
        // The high corner mixes both shapes: 2 and 3 are the far sides of the patch, while z = 2
        // is the top of the cylinder, above the patch at z = 1.5.
        EXPECT_NEAR(high.x, 2.0, 1e-4);
        EXPECT_NEAR(high.y, 3.0, 1e-4);
        EXPECT_NEAR(high.z, 2.0, 1e-4);
    }
}

TEST(HwIgesReadTest, ReportsMissingDamagedAndEmptyFiles)
{
    // One object can serve all these reads because hwiges_ReadIges resets it before doing anything
    // else.
    HwIgesImport import;
    EXPECT_EQ(hwiges_ReadIges(testsupport::MakeTempDir("iges") + "/none.igs", import), HW_IGES_FILE_NOT_FOUND);
    std::string text = testsupport::IgesPlaneAndCylinder(1, "IN", 1.0, 1, 1, 0, 0.5, 1);
    EXPECT_NE(hwiges_ReadIges(WriteText("cut.igs", text.substr(0, text.size() / 3)), import), IW_SUCCESS);
    EXPECT_TRUE(import.breps.empty());
    // This text has no section records, so the check for a file cut short lets it pass and the
    // refusal has to come from the read itself.
    EXPECT_NE(hwiges_ReadIges(WriteText("junk.igs", "not an iges file\n"), import), IW_SUCCESS);
    EXPECT_EQ(hwiges_ReadIges(WriteText("empty.igs", testsupport::MakeIgesText(1, "IN", 1e-7, {})), import),
              HW_IGES_NOTHING_READ);
}

TEST(HwIgesReadTest, ATranslatorCrashOnDamagedDataIsARefusedFile)
{
    const std::string good = testsupport::BoredBlockIgesText();
    const std::string damaged = testsupport::IgesWithSelfPointingTrimmedSurface(good);
    // If the helper found nothing to damage, the rest would test a good file and fail for a
    // misleading reason.
    ASSERT_NE(damaged, good) << "no trimmed surface written";
    const std::string path = WriteText("self-pointing.igs", damaged);
    // In this process the translator would take the program with it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An inherited handler, such as a sanitizer's, could turn the crash into an ordinary exit,
        // and WIFSIGNALED below would then be false. The child leaves through _exit so that it
        // never goes on running the parent's tests.
        std::signal(SIGSEGV, SIG_DFL);
        HwIgesImport direct;
        (void)HwIgesReadInProcess(path, direct, 1.0, {});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This is the premise of the test: without a crash here, the isolated read below would have
    // nothing to survive. The signal is kept in status for comparison with the one the reader
    // reports.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the damaged file no longer crashes the translator";

    HwIgesImport import;
    EXPECT_EQ(hwiges_ReadIges(path, import), HW_IGES_TRANSLATOR_FAILED);
    EXPECT_TRUE(import.breps.empty());
    // The caller learns that the translator crashed, and how, apart from a refusal.
    EXPECT_EQ(import.translatorSignal, WTERMSIG(status));
    // The same reader goes on reading good files.
    EXPECT_EQ(hwiges_ReadIges(WriteText("good.igs", good), import), IW_SUCCESS);
    EXPECT_EQ(import.faceCount, 7);
    // The signal of the failed read must not linger in the reused object.
    EXPECT_EQ(import.translatorSignal, 0);
}

TEST(HwIgesReadTest, ReportsProgressAndStopsWhenAsked)
{
    const std::string path = WriteText("block.igs", testsupport::BoredBlockIgesText());
    std::vector<int> seen;
    HwIgesReadOptions options;
    options.progress = [&seen](int percent) {
        seen.push_back(percent);
        return true;
    };
    HwIgesImport import;
    ASSERT_EQ(hwiges_ReadIges(path, import, options), IW_SUCCESS);
    ASSERT_FALSE(seen.empty());
    // Equal neighbours are allowed: the reader also calls back when a 50 ms wait brings no news,
    // and then repeats the last percent.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.front(), 0);
    EXPECT_LE(seen.back(), 100);

    int calls = 0;
    // The first call raises calls to 1, and 1 < 1 is false, so the read stops at once. A count of
    // exactly 1 afterwards shows that the callback is not asked again after refusing.
    options.progress = [&calls](int) { return ++calls < 1; };
    EXPECT_EQ(hwiges_ReadIges(path, import, options), HW_IGES_CANCELLED);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(import.breps.empty());
}

TEST(HwIgesReadTest, AnUnknownUnitReadsAsTheCallerSays)
{
    // Flag 3 defers to the name, and FURLONG is not in the unit table, so the length of 100 has no
    // scale but the caller's.
    const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
    const std::string path =
        WriteText("furlong.igs", testsupport::MakeIgesText(3, "FURLONG", 1e-6, {testsupport::IgesLine(a, b)}));
    struct Case {
        const char* name;
        double inchesPerUnknownUnit;
        double length;
    };
    // The same 100 units give 100 inches at a factor of 1, or about 3.937 inches when taken as
    // millimetres. The unit still counts as unknown in both cases.
    const Case cases[] = {{"as inches", 1.0, 100.0}, {"as millimetres", 1 / 25.4, 100 / 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HwIgesReadOptions options;
        options.inchesPerUnknownUnit = c.inchesPerUnknownUnit;
        HwIgesImport import;
        ASSERT_EQ(hwiges_ReadIges(path, import, options), IW_SUCCESS);
        EXPECT_FALSE(import.unitKnown);
        IwCanonicalCurve curve;
        ASSERT_EQ(import.breps[0]->GetCurveCanonical(0, curve), IW_SUCCESS);
        EXPECT_NEAR(curve.vector.Length(), c.length, c.length * 1e-9);
    }
}

TEST(HwIgesReadTest, LooseCurvesBecomeOneWireBrep)
{
    // In millimetres the two lines are 25.4 and 50.8 long, which is 1 and 2 inches.
    const double a[3] = {0, 0, 0}, b[3] = {25.4, 0, 0}, c[3] = {25.4, 50.8, 0};
    const std::string path =
        WriteText("lines.igs", testsupport::MakeIgesText(2, "MM", 1e-6, {testsupport::IgesLine(a, b), testsupport::IgesLine(b, c)}));
    HwIgesImport import;
    ASSERT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
    ASSERT_EQ(import.breps.size(), 1u);
    EXPECT_EQ(import.breps[0]->GetFaceCount(), 0);
    ASSERT_EQ(import.breps[0]->GetCurveCount(), 2);
    // Summing the lengths to 3 keeps the check independent of the order in which the curves come
    // back.
    double lengths = 0;
    for (int i = 0; i < 2; ++i) {
        IwCanonicalCurve curve;
        ASSERT_EQ(import.breps[0]->GetCurveCanonical(i, curve), IW_SUCCESS);
        EXPECT_EQ(curve.kind, IwCurveKind::Line);
        lengths += curve.vector.Length();
    }
    EXPECT_NEAR(lengths, 3.0, 1e-9);
}

TEST(HwIgesWriterTest, RoundTripsPointsCurvesAndSurfacesInInches)
{
    IwContext context;
    std::unique_ptr<IwBSplineCurve> line;
    ASSERT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, {1, 2, 3}, {4, 2, 3}, line), IW_SUCCESS);
    std::unique_ptr<IwBSplineSurface> patch;
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 5}, {2, 0, 5}, {0, 1, 5}, {2, 1, 5}, patch),
              IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddPoint({0.5, 0.25, -1});
    writer.AddCurve(*line);
    writer.AddSurface(*patch);
    EXPECT_EQ(writer.GetItemCount(), 3);
    const std::string path = testsupport::MakeTempDir("iges") + "/out.igs";
    ASSERT_EQ(writer.Write(path), IW_SUCCESS);

    int flag = 0;
    std::string unitName;
    // The unit flag is checked on its own, because a file in another unit with matching
    // coordinates would round-trip to the same sizes and hide the mistake.
    ASSERT_EQ(HwIgesReadGlobal(path, flag, unitName), IW_SUCCESS);
    EXPECT_EQ(flag, 1);
    HwIgesImport import;
    ASSERT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
    ASSERT_EQ(import.faceCount, 1);
    IwCanonicalSurface plane;
    ASSERT_EQ(import.breps[0]->GetFaceCanonical(0, plane), IW_SUCCESS);
    EXPECT_EQ(plane.kind, IwSurfaceKind::Plane);
    EXPECT_NEAR(plane.placement.GetOrigin().z, 5.0, 1e-9);
    // Faces come first and loose curves second, so the patch is in breps[0] and the line, 3 inches
    // long from x = 1 to x = 4, is in breps[1].
    ASSERT_EQ(import.breps.size(), 2u);
    IwCanonicalCurve curve;
    ASSERT_EQ(import.breps[1]->GetCurveCanonical(0, curve), IW_SUCCESS);
    EXPECT_EQ(curve.kind, IwCurveKind::Line);
    EXPECT_NEAR(curve.vector.Length(), 3.0, 1e-9);
}

TEST(HwIgesWriterTest, FailsOnAPathThatCannotBeWritten)
{
    HwIgesWriter writer;
    // With one point held, the failure cannot be put down to an empty writer; only the folders
    // missing from the path are left as the cause.
    writer.AddPoint({1, 1, 1});
    EXPECT_EQ(writer.Write(testsupport::MakeTempDir("iges") + "/missing/folder/out.igs"), HW_IGES_WRITE_FAILED);
}

TEST(IgesUnitsTest, ParsesTheGlobalSectionsUnit)
{
    struct Case {
        const char* name;
        std::string text;
        int flag;
        const char* unitName;
    };
    // The third text ends right after the unit name, so it holds just the 13 parameters the parser
    // needs after the two delimiters. Its 4Hp,od must be read by length, or the comma inside would
    // shift the flag and name by one place.
    const Case cases[] = {
        {"default delimiters", "1H,,1H;,4Hprod,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hprod,1.,2,2HMM,1,0.01;", 2, "MM"},
        {"own delimiters", "1H/,1H#/4Hprod/4Hfile/3Hsys/1H1/32/38/6/308/15/4Hprod/1./3/2HFT/1/0.01#", 3, "FT"},
        {"delimiter inside a name", "1H,,1H;,4Hp,od,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hprod,1.,6,1HM;", 6, "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int flag = 0;
        std::string name;
        ASSERT_TRUE(ParseIgesGlobalUnits(c.text, flag, name));
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(name, c.unitName);
    }
    int flag = 0;
    // Only the return value is checked for the damaged texts, so flag and name may carry over
    // between them.
    std::string name;
    const Case damaged[] = {
        {"too few parameters", "1H,,1H;,4Hprod;", 0, ""},
        {"string cut at the end", "1H,,1H;,4Hprod,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hprod,1.,2,3H", 0, ""},
        {"string length past the range", "1H,,1H;,99999999999999999999999Hp,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hp,1.,2,2HMM;",
         0, ""},
        {"string running past the section", "1H,,1H;,4Hprod,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hprod,1.,2,900HMM;", 0, ""},
        {"flag not a number", "1H,,1H;,4Hprod,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hprod,1.,X2,2HMM;", 0, ""},
        {"flag past the range", "1H,,1H;,4Hprod,4Hfile,3Hsys,1H1,32,38,6,308,15,4Hprod,1.,99999999999,2HMM;", 0, ""},
        {"delimiter only", "1H", 0, ""},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseIgesGlobalUnits(c.text, flag, name));
    }
    EXPECT_DOUBLE_EQ(IgesUnitInches(3, " ft "), 12.0);
    // Flag 12 is not in the table; exactly 0 is the answer for an unknown unit, hence no
    // tolerance.
    EXPECT_EQ(IgesUnitInches(12, ""), 0.0);
    // The name may be empty here because it matters only with flag 3.
    EXPECT_TRUE(IgesUnitIsMetric(7, ""));
    EXPECT_FALSE(IgesUnitIsMetric(4, ""));
}
