/*
 * Checks the export texts and the files CadCommands writes. The helpers fill a FeatureStore with
 * features and hits, tick some by id and split a result into lines. The writer tests run
 * CadCommands over a ScriptedCadHost, whose m_files gives the IGES path, and a CScriptedDriver,
 * which answers message boxes and the ASCII file dialog; answers have to be queued before the call
 * that needs them. IGES results are checked by reading the file back, which covers the directory
 * records as well as the geometry in the chosen coordinate system.
 */
#include "cad/point_exports.h"

#include "cad/cad_commands.h"
#include "cad/cad_test_support.h"
#include "kernel/iges_io.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/flag_words.h"
#include "model/globals.h"
#include "model/view_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// A feature of the kind with the hits (machine inches), stored in the program.
ent_tp* AddFeature(FeatureStore& store, std::int16_t kind, std::vector<IwVector3d> hits, bool metric = false,
                   char creation = 'M')
{
    auto* f = new ent_tp;
    f->m_kind = kind;
    f->m_creationCode = creation;
    store.AssignFeatureId(*f);
    f->m_featureNumber = store.TakeNextFeatureNumber();
    if (metric)
        f->m_formatFlags.SetFormat(formatbit::kMetric);
    // Without hits the feature gets no list here, which is the case of a point known by its
    // position alone.
    if (!hits.empty()) {
        f->m_hitList = new CObList;
        for (const IwVector3d& p : hits) {
            auto* h = new hit_tp;
            p.CopyTo(h->m_position);
            f->m_hitList->AddTail(h);
        }
        f->m_hitCount = static_cast<std::int16_t>(hits.size());
    }
    return store.AddFeature(f);
}

std::vector<int> Ticked(std::initializer_list<const ent_tp*> features)
{
    // The loop below indexes without a check, so ids have to stay under 64; the tests add at most
    // three features each.
    std::vector<int> selection(64, 0);
    for (const ent_tp* f : features)
        selection[f->GetId()] = 1;
    return selection;
}

// A closing newline adds no empty entry, so a text that ends in EOF and a newline has EOF as its
// last line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(PointExportsTest, DxfWritesOnePointPerHitOfTheTickedFeatures)
{
    FeatureStore store;
    ent_tp* circle = AddFeature(store, Kind::Circle, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, true);
    ent_tp* plane = AddFeature(store, Kind::Plane, {{5, 5, 5}});
    // The plane is in the program but not ticked; its one hit would add 16 lines to the count
    // checked below.
    const std::vector<std::string> lines = Lines(DxfPointsText(*store.Program(), Ticked({circle})));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{" 0", "SECTION", " 2", "ENTITIES"}));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), (std::vector<std::string>{"0", "ENDSEC", " 0", "EOF"}));
    // Four POINT entities of 16 lines each, numbered 1 to 4, metric in millimetres.
    ASSERT_EQ(lines.size(), 8u + 4 * 16);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Skips the four opening lines and the earlier entities: entity 2 starts at 4 + 2 * 16 =
        // 36. Within an entity, offset 1 is the type and 3 the number, and the coordinates stand
        // at 11, 13 and 15.
        const size_t at = 4 + static_cast<size_t>(i) * 16;
        EXPECT_EQ(lines[at + 1], "POINT");
        EXPECT_EQ(lines[at + 3], std::to_string(i + 1));
        EXPECT_EQ(lines[at + 6], "  8");
        EXPECT_EQ(lines[at + 10], " 10");
    }
    EXPECT_EQ(lines[4 + 11], "25.400000");
    EXPECT_EQ(lines[4 + 13], "0.000000");
    (void)plane;
    // A deleted feature is not written even when ticked.
    circle->m_formatFlags.SetFormat(formatbit::kDeleted);
    EXPECT_EQ(Lines(DxfPointsText(*store.Program(), Ticked({circle}))).size(), 8u);
}

TEST(PointExportsTest, AsciiWritesThePrecisionAskedAndOneLineForAVectorPoint)
{
    FeatureStore store;
    ent_tp* cloud = AddFeature(store, Kind::PointCloud, {{1, 2.5, -0.125}, {0, 0, 1}});
    ent_tp* vectorPoint = AddFeature(store, Kind::Point, {{9, 9, 9}, {8, 8, 8}}, false, 'E');
    // Different from both hits, so the expected text shows that the position was written and the
    // hits were not.
    vectorPoint->m_geometry.point.position[0] = 3;
    vectorPoint->m_geometry.point.position[1] = 4;
    vectorPoint->m_geometry.point.position[2] = 5;
    ent_tp* unticked = AddFeature(store, Kind::Line, {{7, 7, 7}});
    (void)unticked;
    EXPECT_EQ(AsciiPointsText(*store.Program(), Ticked({cloud, vectorPoint}), 3),
              "1.000, 2.500, -0.125\n0.000, 0.000, 1.000\n  \n3.000, 4.000, 5.000\n  \n");
}

TEST(PointExportsTest, IgesExportKeepsTheOldFileAndFollowsNoPlantedLink)
{
    CScriptedDriver driver;
    ScriptedCadHost host;
    CadCommands commands(host, host.document, host.window, host.dialogs, host.run, host.measured,
                         testsupport::MakeTempDir("exportbackup"));
    const std::string folder = testsupport::MakeTempDir("export-safe");
    ent_tp* cloud = AddFeature(host.store, Kind::PointCloud, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const std::string target = folder + "/features.igs";
    const std::string victim = folder + "/victim.txt";
    std::ofstream(victim) << "not to be touched";
    std::ofstream(target) << "the previous export";
    // Links under names a writer might use for its temporary file. One that opened such a name and
    // followed the link would overwrite the victim's text.
    for (const char* suffix : {".kxtmp", ".tmp"})
        ASSERT_EQ(::symlink(victim.c_str(), (target + suffix).c_str()), 0);

    // The disk fills: the old export stays, the message names the file and the reason.
    host.dialogs.m_files = {target};
    driver.AnswerMessageBox(IDOK);
    {
        // IGES records are 80 columns wide, so the seventh already passes 512 bytes and the write
        // fails part-way. The limit ends with the block, which lets the second export succeed.
        const testsupport::FileSizeLimit limit(512);
        ASSERT_TRUE(limit.Applied());
        EXPECT_EQ(commands.ExportFeaturesAsCad(Ticked({cloud}), 0), -1);
    }
    EXPECT_EQ(ReadAll(target), "the previous export");
    EXPECT_NE(driver.LastMessage().find(target), std::string::npos) << driver.LastMessage();
    // EFBIG is what a write past the process's file size limit reports, so the message has to
    // carry the system's own reason.
    EXPECT_NE(driver.LastMessage().find(std::strerror(EFBIG)), std::string::npos) << driver.LastMessage();

    host.dialogs.m_files = {target};
    EXPECT_EQ(commands.ExportFeaturesAsCad(Ticked({cloud}), 0), 1);
    EXPECT_EQ(ReadAll(victim), "not to be touched");
    EXPECT_EQ(ReadAll(target).find("the previous export"), std::string::npos);
    int flag = 0;
    std::string unit;
    EXPECT_EQ(HwIgesReadGlobal(target, flag, unit), IW_SUCCESS);
}

TEST(PointExportsTest, ExportWritersReportFailureAndRoundTripThroughIges)
{
    CScriptedDriver driver;
    ScriptedCadHost host;
    CadCommands commands(host, host.document, host.window, host.dialogs, host.run, host.measured,
                         testsupport::MakeTempDir("exportbackup"));
    const std::string folder = testsupport::MakeTempDir("export");
    FeatureStore& store = host.store;
    // Has no hits and is exported by its position: one point, which with the three hits of the
    // cloud makes four.
    ent_tp* point = AddFeature(store, Kind::Point, {});
    point->m_geometry.point.position[0] = 1;
    point->m_geometry.point.position[1] = 2;
    point->m_geometry.point.position[2] = 3;
    ent_tp* cloud = AddFeature(store, Kind::PointCloud, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const std::vector<int> selection = Ticked({point, cloud});

    // IGES: four points, read back through the kernel.
    host.dialogs.m_files = {folder + "/features.igs"};
    EXPECT_EQ(commands.ExportFeaturesAsCad(selection, 0), 1);
    const std::string iges = ReadAll(folder + "/features.igs");
    int points = 0;
    // IGES keeps the section letter in column 73, index 72, and the entity type right-aligned in
    // the first eight columns of a directory line; 116 is the point entity. The length is tested
    // first, so that a short line is not indexed past its end.
    for (const std::string& line : Lines(iges))
        if (line.size() >= 73 && line[72] == 'D' && line.compare(0, 8, "     116") == 0)
            ++points;
    EXPECT_EQ(points, 2 * 4); // two directory lines an entity
    int flag = 0;
    std::string unit;
    ASSERT_EQ(HwIgesReadGlobal(folder + "/features.igs", flag, unit), IW_SUCCESS);
    // Unit flag 1 means inches in IGES.
    EXPECT_EQ(flag, 1);
    // A second export holds only its own geometry.
    host.dialogs.m_files = {folder + "/features.igs"};
    // The same path and the same commands object as before: two directory lines instead of eight
    // show that neither the earlier entities nor the old file's content remain.
    EXPECT_EQ(commands.ExportFeaturesAsCad(Ticked({point}), 0), 1);
    points = 0;
    for (const std::string& line : Lines(ReadAll(folder + "/features.igs")))
        if (line.size() >= 73 && line[72] == 'D' && line.compare(0, 8, "     116") == 0)
            ++points;
    EXPECT_EQ(points, 2);

    // A writer that cannot write says so: -1, the message, no file.
    host.dialogs.m_files = {folder + "/no/such/folder/x.igs"};
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(commands.ExportFeaturesAsCad(selection, 0), -1);
    // rfind with position 0 matches at the start alone, so further text after the path, such as a
    // reason, is allowed.
    EXPECT_EQ(driver.LastMessage().rfind("Did not write a successful IGES file\n" + folder + "/no/such/folder/x.igs", 0),
              0u)
        << driver.LastMessage();
    const std::string dxf = folder + "/no/such/folder/x.dxf";
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(commands.ExportDxfPoints(&dxf, selection), -1);
    // Cancelled dialogs are failures too.
    host.dialogs.m_files = {};
    EXPECT_EQ(commands.ExportFeaturesAsCad(selection, 0), -1);
    driver.CancelFileDialog();
    EXPECT_EQ(commands.ExportAsciiPoints(selection, 4), -1);

    // DXF and ASCII files as written match the texts; a longer old file is replaced.
    const std::string dxfPath = folder + "/points.dxf";
    // Far longer than the new text, so an overwrite without truncation would leave a tail and fail
    // the comparison.
    std::ofstream(dxfPath) << std::string(100000, 'x');
    EXPECT_EQ(commands.ExportDxfPoints(&dxfPath, selection), 1);
    EXPECT_EQ(ReadAll(dxfPath), DxfPointsText(*store.Program(), selection));
    driver.ChooseFile(folder + "/points.asc");
    EXPECT_EQ(commands.ExportAsciiPoints(selection, 4), 1);
    EXPECT_EQ(ReadAll(folder + "/points.asc"), AsciiPointsText(*store.Program(), selection, 4));
    // No queued answer is left over, so each dialog that was expected did appear.
    EXPECT_EQ(driver.Remaining(), 0u);
    EXPECT_TRUE(driver.Errors().empty());
}

TEST(IgesExportTest, PlanesAndCirclesReadBackThroughTheKernelInTheExportPcs)
{
    CScriptedDriver driver;
    ScriptedCadHost host;
    CadCommands commands(host, host.document, host.window, host.dialogs, host.run, host.measured,
                         testsupport::MakeTempDir("exportbackup"));
    FeatureStore& store = host.store;
    const double point[3] = {1, 2, 3}, up[3] = {0, 0, 1}, centre[3] = {5, 5, 1};
    double location[3] = {};
    PlaneFields plane;
    plane.creationCode = 'R';
    plane.point = point;
    plane.normal = up;
    plane.location = location;
    ent_tp* planeFeature = store.AddFeature(store.CreatePlaneFeature(plane));
    CircleFields circle;
    circle.kind = Kind::Circle;
    circle.creationCode = 'R';
    circle.centre = centre;
    circle.normal = up;
    circle.radius = 0.75;
    circle.secondAngle = 2 * 3.141592653589793;
    circle.location = location;
    ent_tp* circleFeature = store.AddFeature(store.CreateCircleFeature(circle));
    ASSERT_NE(planeFeature, nullptr);
    ASSERT_NE(circleFeature, nullptr);

    // PCS 1 lies 10 inches up: the export is in its coordinates.
    Pcs().Build(1).m_origin[2] = 10;
    // Identity axes, so the coordinate system is shifted but not turned: z falls by 10 while x and
    // y stay.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Pcs().Build(1).m_axes[i][j] = i == j ? 1 : 0;
    const std::string path = testsupport::MakeTempDir("export") + "/features.igs";
    host.dialogs.m_files = {path};
    ASSERT_EQ(commands.ExportFeaturesAsCad(Ticked({planeFeature, circleFeature}), 1), 1);

    HwIgesImport import;
    ASSERT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
    EXPECT_EQ(import.unitFlag, 1);
    // Only the plane makes a face; the circle arrives as a curve and is looked for below. The
    // ASSERT also guards the access to breps[0].
    ASSERT_EQ(import.faceCount, 1);
    IwCanonicalSurface face;
    ASSERT_EQ(import.breps[0]->GetFaceCanonical(0, face), IW_SUCCESS);
    EXPECT_EQ(face.kind, IwSurfaceKind::Plane);
    // The plane passes through machine z = 3, which is -7 seen from PCS 1.
    EXPECT_NEAR(face.placement.GetOrigin().z, 3 - 10, 1e-9);
    // Which brep holds the circle is left open, so the curves of all of them are searched and the
    // radius of 0.75 picks it out. Without this flag the test would pass with no circle in the
    // file.
    bool circleFound = false;
    for (const auto& brep : import.breps)
        for (int i = 0; i < brep->GetCurveCount(); ++i) {
            IwCanonicalCurve curve;
            if (brep->GetCurveCanonical(i, curve) == IW_SUCCESS && curve.kind == IwCurveKind::Circle &&
                std::fabs(curve.radius - 0.75) < 1e-9) {
                circleFound = true;
                EXPECT_NEAR(curve.placement.GetOrigin().x, 5, 1e-9);
                EXPECT_NEAR(curve.placement.GetOrigin().z, 1 - 10, 1e-9);
            }
        }
    EXPECT_TRUE(circleFound);
}
