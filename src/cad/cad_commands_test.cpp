/*
 * Drives the CAD commands end to end against a scripted host: import and its failures, replay of
 * recorded steps, mirrors and rotations, features from CAD, off-line mode and the fitted-cloud
 * report. A typical test queues file names, message box answers or picks, runs a command, then
 * checks the model, the recorded steps and that the script was used up. That order counts, because
 * a command consumes its answers while it runs. Moves of the model are judged by its bounding box,
 * on a block with unequal edges. The running flag, the off-line flag and the PCS table are shared
 * program state, so the tests that switch the two flags switch them back.
 */
#include "cad/cad_commands.h"

#include "cad/cad_entities.h"
#include "cad/cad_test_support.h"
#include "kernel/iges_io.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/main_object.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/iges_block.h"
#include "support/iges_text.h"
#include "support/run_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

class CadCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paths under this folder raise no question about trust; tests that want the question make
        // a second folder outside it.
        m_folder = testsupport::MakeTempDir("cadcmd");
        // The test's own folder is the configured CAD import folder.
        (void)WriteProfileString("SYSTEM SETTINGS", "Default CAD Import Dir", m_folder + "/");
    }

    void ExpectScriptDone() const
    {
        // An answer left over shows that an expected question did not come.
        EXPECT_EQ(m_driver.Remaining(), 0u);
        EXPECT_TRUE(m_driver.Errors().empty());
    }

    // A failed ASSERT_TRUE leaves this helper but not the calling test, which then runs on without
    // a model.
    void Import()
    {
        m_host.dialogs.m_files = {WriteBlockIges(m_folder)};
        m_commands.OnImportIges();
        ASSERT_TRUE(m_commands.GetStore().HasModel());
    }

    // The pick id of the first face or curve of the kind.
    std::uint32_t PickOf(int kind, bool face = true) const
    {
        // Faces and curves are numbered separately, each from its own first pick id, so the flag
        // has to choose the count, the classifier and the base together.
        const IwBrep* model = m_commands.GetModel();
        const int count = face ? model->GetFaceCount() : model->GetCurveCount();
        for (int i = 0; i < count; ++i)
            if ((face ? ClassifyCadSurface(model, i) : ClassifyCadCurve(model, i)) == kind)
                return (face ? cadpick::kFaceFirst : cadpick::kCurveFirst) + static_cast<std::uint32_t>(i);
        ADD_FAILURE() << "no entity of kind " << kind;
        return 0;
    }

    // The pick id of the plane face whose outward normal is the given one.
    std::uint32_t PlaneFacing(const IwVector3d& normal) const
    {
        // The bound of 1 - 1e-9 admits normals within about 4.5e-5 radians. That fits the block as
        // imported, not one that has been tilted.
        const IwBrep* model = m_commands.GetModel();
        for (int i = 0; i < model->GetFaceCount(); ++i) {
            IwCanonicalSurface s;
            if (model->GetFaceCanonical(i, s) == IW_SUCCESS && s.kind == IwSurfaceKind::Plane &&
                s.placement.GetZAxis().Dot(normal) > 1 - 1e-9)
                return cadpick::kFaceFirst + static_cast<std::uint32_t>(i);
        }
        ADD_FAILURE() << "no plane facing that way";
        return 0;
    }

    ent_tp* LastFeature() const
    {
        // The conditions run left to right, so GetTail is not reached without a program, a list
        // and an entry in it. The result is also null when the last entry is not an ent_tp.
        const MainObject* program = m_host.store.Program();
        return program && program->m_featureList && !program->m_featureList->IsEmpty()
                   ? dynamic_cast<ent_tp*>(program->m_featureList->GetTail())
                   : nullptr;
    }

    std::string m_folder;
    CScriptedDriver m_driver;
    ScriptedCadHost m_host;
    CadCommands m_commands{m_host, m_host.document, m_host.window, m_host.dialogs, m_host.run, m_host.measured,
                           testsupport::MakeTempDir("cadbackup")};
};

IwVector3d Low(const IwBrep* model)
{
    IwVector3d low, high;
    EXPECT_TRUE(model->GetBoundingBox(low, high));
    return low;
}

IwVector3d High(const IwBrep* model)
{
    IwVector3d low, high;
    EXPECT_TRUE(model->GetBoundingBox(low, high));
    return high;
}

void ExpectNear(const IwVector3d& a, const IwVector3d& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(CadCommandsTest, ImportRecordsTheStepAndRefusesASecondModel)
{
    Import();
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 10005);
    EXPECT_EQ(m_host.steps[0].text, m_folder + "/block.igs");
    ASSERT_FALSE(m_host.dialogs.m_fileAsks.empty());
    EXPECT_TRUE(m_host.dialogs.m_fileAsks.back().open);
    EXPECT_EQ(m_host.dialogs.m_fileAsks.back().fileKind, 'I');

    // The refusal shows one message box, and its OK is queued here. The file prompts are counted
    // before the second import, so an unchanged count proves it stopped before asking for a file.
    m_driver.AnswerMessageBox(IDOK);
    const std::size_t prompts = m_host.dialogs.m_fileAsks.size();
    m_commands.OnImportIges();
    EXPECT_EQ(m_host.dialogs.m_fileAsks.size(), prompts);
    EXPECT_EQ(m_host.steps.size(), 1u);
    ExpectScriptDone();
}

TEST_F(CadCommandsTest, AnUnreadableFileIsReportedAndRecordsNothing)
{
    m_host.dialogs.m_files = {m_folder + "/block.igs"}; // not written
    m_driver.AnswerMessageBox(IDNO);          // locate it yourself? No
    m_driver.AnswerMessageBox(IDOK);          // NOT ABLE TO READ FROM FILE.
    m_commands.OnImportIges();
    EXPECT_FALSE(m_commands.GetStore().HasModel());
    EXPECT_TRUE(m_host.steps.empty());
    ASSERT_FALSE(m_driver.MessageBoxes().empty());
    const auto& told = m_driver.MessageBoxes().back();
    // The report has three lines: the fixed text, the path, and the sentence IgesReadFailure gives
    // for the status.
    EXPECT_EQ(told.text, "NOT ABLE TO READ FROM FILE.\n" + m_folder + "/block.igs\n" +
                             IgesReadFailure(HW_IGES_FILE_NOT_FOUND));
    // The low four bits of a message box type hold its set of buttons, so the mask drops icon and
    // other flags before the comparison.
    EXPECT_EQ(told.type & 0xF, static_cast<UINT>(MB_OK)) << "nothing is asked";
    ExpectScriptDone();
}

TEST_F(CadCommandsTest, EveryFailedReadShowsTheImportsOwnMessageAndClosesTheBusyBox)
{
    const std::string block = testsupport::BoredBlockIgesText();
    // The global section's first string made impossibly long.
    std::string damagedGlobal = block;
    // IGES writes a string as its length, an H and the text. The digits from g + 8 up to the next
    // H are such a length in the record after the first newline, and the number put in their place
    // claims a string longer than any file.
    const size_t g = damagedGlobal.find("\n") + 1;
    const size_t h = damagedGlobal.find('H', g + 8);
    // Without this stop a missing H would make h - g - 8 a huge count, and the replacement would
    // swallow the rest of the text.
    ASSERT_NE(h, std::string::npos);
    damagedGlobal.replace(g + 8, h - g - 8, "99999999999999999999");
    // One message a failed read (a damaged file gave two), saying why.
    const std::vector<std::string> refused = {"NOT ABLE TO READ FROM FILE."};
    // The Parameter Data section cut after its first record, at a record's end.
    const size_t firstParameter = block.find("P0000001\n");
    ASSERT_NE(firstParameter, std::string::npos);
    // The mark searched for is a P, seven digits and a newline, nine characters, so the + 9 keeps
    // the newline and the cut falls exactly between two records.
    const std::string cutInData = block.substr(0, firstParameter + 9);
    // The list said holds the first line of each expected message and is empty where nothing is to
    // be told. Where a message is expected but reason is null, the explanation is checked only for
    // its cut-short opening.
    struct Case {
        const char* name;
        std::string text;
        bool cancel;
        bool read;                     // a model results
        std::vector<std::string> said; // the messages, in turn
        const char* reason;            // the last line of the one message
    };
    const Case cases[] = {
        {"translator crash", testsupport::IgesWithSelfPointingTrimmedSurface(block), false, false, refused,
         "The IGES translator stopped on the file's data, which is damaged."},
        {"cut short in the directory", block.substr(0, block.size() / 3), false, false, refused, nullptr},
        {"cut short in the parameter data", cutInData, false, false, refused, nullptr},
        // The unit comes from the translator's own reading of the section then.
        {"damaged global section", damagedGlobal, false, true, {}, nullptr},
        {"stopped by the operator", block, true, false, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder + "/case.igs";
        // Binary mode keeps the line ends as built. The temporary stream closes at the end of the
        // statement, so the file is complete before the import opens it.
        std::ofstream(path, std::ios::binary) << c.text;
        m_host.dialogs.m_files = {path};
        m_host.cancelImports = c.cancel;
        for (size_t i = 0; i < c.said.size(); ++i)
            m_driver.AnswerMessageBox(IDOK);
        // The driver keeps its message boxes from case to case, so those of this import start at
        // this index.
        const size_t before = m_driver.MessageBoxes().size();
        m_commands.OnImportIges();
        EXPECT_EQ(m_commands.GetStore().HasModel(), c.read);
        EXPECT_EQ(m_host.steps.size(), c.read ? 1u : 0u);
        // The count must be back at 0 after a failure or a stop by the operator too, not just
        // after a good read.
        EXPECT_EQ(m_host.busyBoxes, 0);
        // A file cut short is told before the translator starts, without progress.
        const bool cutShort = std::string(c.name).rfind("cut short", 0) == 0;
        // The flag cutShort is taken from the start of the case's name, so renaming a case can
        // change what is expected of its progress.
        EXPECT_EQ(m_host.progress.empty(), cutShort) << "the busy box followed the translator's read";
        // Each message: the import's own text, then the file and why, with only OK.
        std::vector<std::string> said;
        for (size_t i = before; i < m_driver.MessageBoxes().size(); ++i) {
            const auto& box = m_driver.MessageBoxes()[i];
            const std::string& text = box.text;
            said.push_back(text.substr(0, text.find('\n')));
            EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_OK)) << text;
            // The message is split at its first two newlines into headline, path and reason. Each
            // position is asserted before it is used in arithmetic, where npos would wrap round.
            const size_t file = text.find('\n');
            ASSERT_NE(file, std::string::npos) << text;
            const size_t reason = text.find('\n', file + 1);
            ASSERT_NE(reason, std::string::npos) << text;
            EXPECT_EQ(text.substr(file + 1, reason - file - 1), path);
            // A total above reason + 10 leaves at least ten characters after the second newline.
            EXPECT_GT(text.size(), reason + 10) << "a reason follows the file: " << text;
            const std::string why = text.substr(reason + 1);
            if (c.reason)
                EXPECT_EQ(why, c.reason);
            else
                EXPECT_EQ(why.rfind("The file is cut short: ", 0), 0u) << why;
        }
        EXPECT_EQ(said, c.said);
        ExpectScriptDone();
        // The next case needs an empty store, because an import is refused while a model is
        // loaded, and empty lists, because its checks count steps and progress from zero.
        m_commands.GetStore().Clear();
        m_host.steps.clear();
        m_host.progress.clear();
    }
}

TEST_F(CadCommandsTest, AnUnknownUnitIsTheOperatorsToChooseAndTheStepKeepsIt)
{
    // A single line of 100 units in a unit the reader does not know: its length in the model shows
    // which unit was applied.
    const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
    const std::string path = m_folder + "/furlong.igs";
    std::ofstream(path, std::ios::binary) << testsupport::MakeIgesText(3, "FURLONG", 1e-6, {testsupport::IgesLine(a, b)});
    auto length = [this] { return High(m_commands.GetModel()).x - Low(m_commands.GetModel()).x; };

    // Cancel reads nothing and records nothing.
    m_host.dialogs.m_files = {path};
    m_driver.AnswerMessageBox(IDCANCEL);
    m_commands.OnImportIges();
    EXPECT_FALSE(m_commands.GetStore().HasModel());
    EXPECT_TRUE(m_host.steps.empty());
    EXPECT_NE(m_driver.LastMessage().find("FURLONG"), std::string::npos) << m_driver.LastMessage();
    ExpectScriptDone();

    // Millimetres: the 100-unit line is 100 mm long, and the step says so.
    m_host.dialogs.m_files = {path};
    // Yes chooses millimetres, so the line comes out as 100 / 25.4 = 3.937 inches, and the
    // recorded value 2 keeps that choice.
    m_driver.AnswerMessageBox(IDYES);
    m_commands.OnImportIges();
    ASSERT_TRUE(m_commands.GetStore().HasModel());
    EXPECT_NEAR(length(), 100 / 25.4, 1e-9);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].value, 2.0);
    ExpectScriptDone();

    // Replayed from that step the file reads the same way without asking again.
    ent_tp step;
    // snprintf cuts the path to the size of the record's text field and ends it with a zero, so a
    // long path cannot run over the fields behind it.
    std::snprintf(step.m_geometry.step.text, sizeof step.m_geometry.step.text, "%s", path.c_str());
    step.m_geometry.step.value = static_cast<std::int16_t>(m_host.steps[0].value);
    EXPECT_TRUE(m_commands.ReplayImportStep(step));
    EXPECT_NEAR(length(), 100 / 25.4, 1e-9);
    ExpectScriptDone();

    // A step of an older program holds no choice: asked once, then kept in the step.
    step.m_geometry.step.value = 0;
    // With 0 in the step the question comes back. No chooses inches, so the same line is now 100
    // long, and the replay writes 1 into the step.
    m_driver.AnswerMessageBox(IDNO);
    EXPECT_TRUE(m_commands.ReplayImportStep(step));
    EXPECT_NEAR(length(), 100.0, 1e-9);
    EXPECT_EQ(step.m_geometry.step.value, 1);
    ExpectScriptDone();
}

TEST_F(CadCommandsTest, ARunsFittedCloudPathFromTheProgramIsConfirmedOutsideTheCadFolders)
{
    ent_tp* first = m_host.store.AddFeature(m_host.store.CreateSpecialRecord(1648, "", 0, 'C', Bitflags()));
    ASSERT_NE(first, nullptr);
    if (!first->m_attributes) // the store gives a numbered record its view's attributes
        first->m_attributes = new CDataArray;
    const std::string elsewhere = testsupport::MakeTempDir("clouds-elsewhere");
    struct Case {
        const char* name;
        std::string path;
        std::vector<int> answers; // to the question, if asked
        bool written;
    };
    // The order of the cases matters: the last one reuses the path accepted just before it, and
    // its empty answer list shows that the question is not put a second time in the same run.
    const Case cases[] = {
        {"inside the CAD folders", m_folder + "/clouds.txt", {}, true},
        {"outside, refused", elsewhere + "/refused.txt", {IDNO}, false},
        {"outside, accepted", elsewhere + "/accepted.txt", {IDYES}, true},
        {"accepted once for the run", elsewhere + "/accepted.txt", {}, true},
    };
    // While the flag is set, the export takes its path from the first feature's attribute instead
    // of a file dialog. It stays set across the whole table because the operator's acceptance
    // belongs to one run.
    SetRunning(m_host.run.context, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->m_attributes->SetText(attr::kReportPointsPath, c.path);
        for (int answer : c.answers)
            m_driver.AnswerMessageBox(answer);
        EXPECT_TRUE(m_commands.OnCommand(cmd::kExportFittedClouds));
        EXPECT_EQ(std::filesystem::exists(c.path), c.written);
        // The question has to name the path, so that the operator can see where the file would go.
        if (!c.answers.empty()) {
            EXPECT_NE(m_driver.LastMessage().find(c.path), std::string::npos) << m_driver.LastMessage();
        }
        ExpectScriptDone();
    }
    SetRunning(m_host.run.context, false);
}

TEST_F(CadCommandsTest, AMissingFileCanBeLocated)
{
    std::string path = m_folder + "/moved.igs";
    const std::string actual = WriteBlockIges(m_folder);
    m_host.dialogs.m_files = {actual};
    m_driver.AnswerMessageBox(IDYES);
    // The located path comes back through the argument, and 996 instead of 1000 tells the caller
    // that it has changed.
    EXPECT_EQ(m_commands.ReadIgesModel(path), 996);
    EXPECT_EQ(path, actual);
    EXPECT_TRUE(m_commands.GetStore().HasModel());

    std::string again = m_folder + "/gone.igs";
    m_driver.AnswerMessageBox(IDYES);
    // The one queued file was used up by the first read, so this dialog returns nothing although
    // the operator agreed to locate the file.
    EXPECT_EQ(m_commands.ReadIgesModel(again), 2003); // dialog cancelled
    ExpectScriptDone();
}

TEST_F(CadCommandsTest, ReplayTrustsOnlyTheCadFoldersAndReplacesTheModel)
{
    Import();
    // Size and face count together show that the model was replaced: a merge of two copies in the
    // same place would keep the size but double the faces.
    const IwVector3d size = High(m_commands.GetModel()) - Low(m_commands.GetModel());
    const int faces = m_commands.GetModel()->GetFaceCount();
    ent_tp step;
    std::snprintf(step.m_geometry.step.text, sizeof step.m_geometry.step.text, "%s", m_host.steps[0].text.c_str());
    EXPECT_TRUE(m_commands.ReplayImportStep(step));
    EXPECT_EQ(m_commands.GetModel()->GetFaceCount(), faces);
    ExpectNear(High(m_commands.GetModel()) - Low(m_commands.GetModel()), size, 1e-9);
    ExpectScriptDone(); // no question inside the CAD folder

    // Outside the configured folders the operator is asked; No reads nothing.
    const std::string elsewhere = testsupport::MakeTempDir("elsewhere");
    // This block is shifted by 10 in X, so the low corner tells which of the two files the model
    // came from.
    const std::string other = WriteBlockIges(elsewhere, {10, 0, 0});
    // The path leaves the folder through ".." and enters it again, a roundabout spelling of the
    // same file that has to be resolved before it is compared with the configured folders.
    std::snprintf(step.m_geometry.step.text, sizeof step.m_geometry.step.text, "%s/../%s/block.igs",
                  elsewhere.c_str(), std::filesystem::path(elsewhere).filename().c_str());
    // A refusal is not a failure: the replay returns true, and the earlier model, with its low
    // corner at x = 0, stays loaded.
    m_driver.AnswerMessageBox(IDNO);
    EXPECT_TRUE(m_commands.ReplayImportStep(step));
    EXPECT_NEAR(Low(m_commands.GetModel()).x, 0.0, 1e-6);
    m_driver.AnswerMessageBox(IDYES);
    EXPECT_TRUE(m_commands.ReplayImportStep(step));
    EXPECT_NEAR(Low(m_commands.GetModel()).x, 10.0, 1e-6);
    EXPECT_EQ(m_commands.GetModel()->GetFaceCount(), faces);
    (void)other;
    ExpectScriptDone();
}

TEST_F(CadCommandsTest, ALocatedFileReplacesTheStoredPathOnlyWhenTheOperatorSaysSo)
{
    const std::string moved = m_folder + "/moved.igs";
    const std::string gone = m_folder + "/gone.igs"; // inside the CAD folder: no trust question
    // The block is available as moved.igs, while the step will name gone.igs, which is not there.
    std::filesystem::copy_file(WriteBlockIges(m_folder), moved);
    struct Case {
        const char* name;
        int store; // the answer to storing the located file
        std::string expectedText;
    };
    const Case cases[] = {{"kept", IDNO, gone}, {"stored", IDYES, moved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp step;
        std::snprintf(step.m_geometry.step.text, sizeof step.m_geometry.step.text, "%s", gone.c_str());
        m_host.dialogs.m_files = {moved};
        m_driver.AnswerMessageBox(IDYES); // could not be found: locate it
        // The first answer agrees to locate the file; this one decides whether its path goes into
        // the step. The model is loaded either way, and only the step's text differs.
        m_driver.AnswerMessageBox(c.store);
        EXPECT_TRUE(m_commands.ReplayImportStep(step));
        EXPECT_TRUE(m_commands.GetStore().HasModel());
        EXPECT_STREQ(step.m_geometry.step.text, c.expectedText.c_str());
        ExpectScriptDone();
    }
}

TEST_F(CadCommandsTest, RotationsAndMirrorsTurnTheModelAboutThePcsAxes)
{
    Import();
    // The block spans (0..4, 0..3, 0..2).
    struct Case {
        const char* name;
        unsigned id;
        IwVector3d low, high;
    };
    // The three mirrors have the first ids, so the rotations start at kMirrorCadYz + 3. Plus 90 in
    // XY sends (x, y) to (-y, x), so 0..4 by 0..3 becomes x from -3 to 0 and y from 0 to 4. The
    // three unequal edges make a swapped axis visible in the box.
    const Case cases[] = {
        {"mirror YZ", cmd::kMirrorCadYz, {-4, 0, 0}, {0, 3, 2}},
        {"mirror ZX", cmd::kMirrorCadZx, {0, -3, 0}, {4, 0, 2}},
        {"mirror XY", cmd::kMirrorCadXy, {0, 0, -2}, {4, 3, 0}},
        {"180 about X", cmd::kMirrorCadYz + 3, {0, -3, -2}, {4, 0, 0}},
        {"180 about Y", cmd::kMirrorCadYz + 4, {-4, 0, -2}, {0, 3, 0}},
        {"180 about Z", cmd::kMirrorCadYz + 5, {-4, -3, 0}, {0, 0, 2}},
        {"+90 in XY", cmd::kMirrorCadYz + 6, {-3, 0, 0}, {0, 4, 2}},
        {"-90 in XY", cmd::kMirrorCadYz + 7, {0, -4, 0}, {3, 0, 2}},
        // Plus 90 in the ZX plane turns X towards Z: -90 about Y.
        {"+90 in ZX", cmd::kMirrorCadYz + 8, {-2, 0, 0}, {0, 3, 4}},
        {"-90 in ZX", cmd::kMirrorCadYz + 9, {0, 0, -4}, {2, 3, 0}},
        {"-90 in YZ", cmd::kMirrorCadYz + 10, {0, 0, -3}, {4, 2, 0}},
        {"+90 in YZ", cmd::kMirrorCadYz + 11, {0, -2, 0}, {4, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t steps = m_host.steps.size();
        EXPECT_EQ(m_commands.OnTransformCadModel(c.id), IW_SUCCESS);
        ExpectNear(Low(m_commands.GetModel()), c.low, 1e-6);
        ExpectNear(High(m_commands.GetModel()), c.high, 1e-6);
        ASSERT_EQ(m_host.steps.size(), steps + 1);
        // The recorded code is the command id itself, the same id that OnTransformCadModel takes
        // when the step is replayed.
        EXPECT_EQ(m_host.steps.back().code, static_cast<int>(c.id));
        // Revert takes the model back as imported and records nothing.
        EXPECT_EQ(m_commands.OnTransformCadModel(cmd::kRevertCadOriginal), IW_SUCCESS);
        // The revert also hands the next case the block as imported, so the moves do not add up
        // over the table.
        ExpectNear(Low(m_commands.GetModel()), {0, 0, 0}, 1e-6);
        EXPECT_EQ(m_host.steps.size(), steps + 1);
    }
    // A replayed step moves the model and records nothing.
    const size_t steps = m_host.steps.size();
    // The second argument turns recording off; otherwise replaying a program would add its own
    // steps to it again.
    EXPECT_EQ(m_commands.OnTransformCadModel(cmd::kMirrorCadYz + 5, false), IW_SUCCESS);
    EXPECT_EQ(m_host.steps.size(), steps);
}

TEST_F(CadCommandsTest, RotationsFollowARotatedPcs)
{
    Import();
    // PCS 1 turned 90 degrees about Z: its X axis is the machine's Y.
    Pcs().Build(1).m_axes[0][0] = 0, Pcs().Build(1).m_axes[0][1] = 1, Pcs().Build(1).m_axes[0][2] = 0;
    // Y is (-1, 0, 0) to keep the frame right-handed: (0, 1, 0) cross (-1, 0, 0) gives (0, 0, 1),
    // the Z axis set below.
    Pcs().Build(1).m_axes[1][0] = -1, Pcs().Build(1).m_axes[1][1] = 0, Pcs().Build(1).m_axes[1][2] = 0;
    Pcs().Build(1).m_axes[2][0] = 0, Pcs().Build(1).m_axes[2][1] = 0, Pcs().Build(1).m_axes[2][2] = 1;
    Pcs().Select(1);
    // 180 about the PCS X axis is 180 about the machine Y axis; nothing else turns.
    EXPECT_EQ(m_commands.OnTransformCadModel(cmd::kMirrorCadYz + 3), IW_SUCCESS);
    // Half a turn about machine Y sends (x, y, z) to (-x, y, -z). Had the command turned about the
    // machine's X axis instead, the low corner would be (0, -3, -2).
    ExpectNear(Low(m_commands.GetModel()), {-4, 0, -2}, 1e-6);
    ExpectNear(High(m_commands.GetModel()), {0, 3, 0}, 1e-6);
}

TEST_F(CadCommandsTest, FeaturesFromCadTakeTheFacesAndCurvesGeometry)
{
    Import();
    struct Case {
        const char* name;
        unsigned command;
        std::uint32_t pick;
        std::int16_t kind;
    };
    // The picks are looked up once, while the table is built. They hold for the whole loop because
    // nothing in it moves or reloads the model.
    const Case cases[] = {
        {"top plane", cmd::kPlaneFromCad, PlaneFacing({0, 0, 1}), Kind::Plane},
        {"bore", cmd::kCylinderFromCad, PickOf(cadkind::kCylinder), Kind::Cylinder},
        {"countersink", cmd::kConeFromCad, PickOf(cadkind::kCone), Kind::Cone},
        {"edge line", cmd::kLineFromCad, PickOf(cadkind::kLine, false), Kind::Line},
        {"edge circle", cmd::kCircleFromCad, PickOf(cadkind::kCircle, false), Kind::Circle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.picks = {c.pick};
        ASSERT_TRUE(m_commands.OnFeatureFromCad(c.command));
        ent_tp* f = LastFeature();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_kind, c.kind);
        EXPECT_EQ(f->m_creationCode, 'R');
        ASSERT_NE(f->m_attributes, nullptr);
        // The attribute keeps the pick id as a double, which holds any 32-bit id exactly, so the
        // comparison needs no tolerance.
        EXPECT_EQ(f->m_attributes->GetScalar(attr::kCadFeature), static_cast<double>(c.pick));
        EXPECT_EQ(f->m_attributes->GetInt(attr::kCadFeatureCommand), static_cast<int>(c.command));
        EXPECT_EQ(m_host.measured.command, 0);
        switch (c.kind) {
        case Kind::Plane:
            // In the codes of DominantAxisCode '8' is plus Z, the way the top face looks. The bore
            // and the countersink below carry '2', which is minus Z.
            EXPECT_EQ(f->m_axisCode, '8');
            // The PCS Z axis through the origin meets the top face at z = 2.
            EXPECT_NEAR(f->m_location[2], 2.0, 1e-9);
            EXPECT_NEAR(f->m_location[0], 0.0, 1e-9);
            break;
        case Kind::Cylinder:
            EXPECT_EQ(f->m_planeCode, '2');
            EXPECT_NEAR(f->m_geometry.cylinder.radius, 0.5, 1e-7);
            EXPECT_NEAR(f->m_location[0], 2.0, 1e-7);
            EXPECT_NEAR(f->m_location[1], 1.5, 1e-7);
            EXPECT_NEAR(f->m_location[2], 0.0, 1e-7);
            break;
        case Kind::Cone:
            EXPECT_EQ(f->m_planeCode, '2');
            // The radius shrinks by 0.5 over a depth of 0.5, so the half angle is 45 degrees and
            // the included angle 90.
            EXPECT_NEAR(f->m_geometry.cone.includedAngle, 90.0, 1e-6);
            // The countersink narrows from radius 1 at z = 2 to 0.5 at z = 1.5: apex at z = 1.
            EXPECT_NEAR(f->GetCharacteristicValue(40, false, true), 2.0, 1e-7);
            EXPECT_NEAR(f->GetCharacteristicValue(41, false, true), 1.5, 1e-7);
            EXPECT_NEAR(f->GetCharacteristicValue(42, false, true), 1.0, 1e-7);
            break;
        case Kind::Circle:
            // The edge is a full circle, so its second angle is one whole turn in radians.
            EXPECT_NEAR(f->m_geometry.circle.secondAngle, 2 * std::numbers::pi, 1e-12);
            EXPECT_NEAR(f->m_location[0], 2.0, 1e-7);
            break;
        default:
            break;
        }
    }
}

TEST_F(CadCommandsTest, FeaturesFromCadRefuseMismatchesSilently)
{
    Import();
    const std::uint32_t plane = PlaneFacing({0, 0, 1});
    struct Case {
        const char* name;
        unsigned command;
        std::vector<std::uint32_t> picks;
    };
    // Each case gives the command another reason to stop: the wrong kind of surface, a face where
    // a curve is needed, more than one pick, none, and a pick that stands for a feature instead of
    // a CAD entity.
    const Case cases[] = {
        {"cylinder on a plane", cmd::kCylinderFromCad, {plane}},
        {"line on a face", cmd::kLineFromCad, {plane}},
        {"two entities", cmd::kPlaneFromCad, {plane, plane + 1}},
        {"nothing selected", cmd::kPlaneFromCad, {}},
        {"a feature pick", cmd::kPlaneFromCad, {30000u * 10000u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.picks = c.picks;
        // The handler returns true even when it does nothing, so the unchanged last entry is the
        // real evidence. Null before and after counts as unchanged too.
        const ent_tp* before = LastFeature();
        EXPECT_TRUE(m_commands.OnFeatureFromCad(c.command));
        EXPECT_EQ(LastFeature(), before);
    }
}

TEST(CadEntitiesTest, DirectionCodesAndAxesUseTheLargestMagnitude)
{
    struct Case {
        const char* name;
        IwVector3d v;
        char code;
        int axis;
    };
    // The magnitude picks the axis and the sign picks the code. In (-0.8, 0.5, 0.1) X wins with
    // 0.8 over 0.5, which gives axis 0 and '4' for minus X; the largest signed value would have
    // been Y.
    const Case cases[] = {
        {"down Z", {0.1, 0.2, -0.9}, '2', 2},
        {"up Z", {0.1, -0.2, 0.9}, '8', 2},
        {"minus X beats plus Y", {-0.8, 0.5, 0.1}, '4', 0},
        {"plus X", {0.8, -0.5, 0.1}, '6', 0},
        {"minus Y beats small plus", {0.3, -0.9, 0.2}, '1', 1},
        {"plus Y", {0.3, 0.9, -0.2}, '9', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DominantAxisCode(c.v), c.code);
        EXPECT_EQ(LargestAbsComponent(c.v), c.axis);
    }
}

TEST_F(CadCommandsTest, OfflineModeSwapsTheKeysBothWays)
{
    // Starting from false, the true checked below has to come from the call. No model is imported
    // here, so the command must not depend on one.
    bool enabled = false;
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kTakeOffline, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(m_commands.OnCommand(cmd::kTakeOffline));
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kOffline));
    EXPECT_EQ(m_host.accelerators, 257u);
    // The off-line flag is global, so the second call checks the way back and also leaves the flag
    // clear for tests that run later.
    ASSERT_TRUE(m_commands.OnCommand(cmd::kTakeOffline));
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kOffline));
    EXPECT_EQ(m_host.accelerators, 101u);
}

TEST_F(CadCommandsTest, OfflineModeRenamesItsCommandAndSwapsTheBars)
{
    std::string text;
    // False means that the area has no text of its own for this command, whereas the off-line
    // command gets one in either mode.
    EXPECT_FALSE(m_commands.GetCommandText(cmd::kImportIges, text));
    ASSERT_TRUE(m_commands.GetCommandText(cmd::kTakeOffline, text));
    EXPECT_EQ(text, "Take CMM off-line");
    ASSERT_TRUE(m_commands.OnCommand(cmd::kTakeOffline));
    ASSERT_TRUE(m_commands.GetCommandText(cmd::kTakeOffline, text));
    EXPECT_EQ(text, "Re-Engage CMM");
    ASSERT_TRUE(m_commands.OnCommand(cmd::kTakeOffline));
    ASSERT_TRUE(m_commands.GetCommandText(cmd::kTakeOffline, text));
    EXPECT_EQ(text, "Take CMM off-line");
    // The bars were reloaded after each switch, in the mode it made.
    EXPECT_EQ(m_host.barImages, (std::vector<bool>{true, false}));
}

TEST_F(CadCommandsTest, ModelCommandsWaitForAModel)
{
    // The return value says that the area handles the command, the out parameter whether it can be
    // used now. The variable starts as true, so the false has to be written by the call.
    for (unsigned id : {cmd::kMirrorCadYz, cmd::kRevertCadOriginal, cmd::kPlaneFromCad, cmd::kCadOrient}) {
        SCOPED_TRACE(id);
        bool enabled = true;
        ASSERT_TRUE(m_commands.OnUpdateCommand(id, enabled));
        EXPECT_FALSE(enabled);
    }
    bool enabled = true;
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kExportDxfPoints, enabled));
    EXPECT_FALSE(enabled);
    Import();
    // The variable still holds false from the check above, so the true comes from this call and is
    // due to the import.
    ASSERT_TRUE(m_commands.OnUpdateCommand(cmd::kCadOrient, enabled));
    EXPECT_TRUE(enabled);
}

TEST_F(CadCommandsTest, FittedCloudReportKeepsItsOwnPathApartFromTheCadFileName)
{
    Import();
    const std::string iges = m_folder + "/block.igs";
    ent_tp* first = dynamic_cast<ent_tp*>(m_host.store.Program()->m_featureList->GetHead());
    ASSERT_NE(first, nullptr);
    if (!first->m_attributes)
        first->m_attributes = new CDataArray;
    // The report path and the CAD file name are separate attributes of the same feature. Both are
    // filled in this test, so a mix-up between them would send the report into the model's source
    // file.
    first->m_attributes->SetText(attr::kCadFileName, iges);
    // The size is compared again at the end; report lines written into the CAD file would change
    // it.
    const auto igesSize = std::filesystem::file_size(iges);

    const std::string report = m_folder + "/clouds.txt";
    // Outside a run the path comes from a file dialog, and the export stores the choice in the
    // feature, where the run further down finds it.
    m_driver.ChooseFile(report);
    m_commands.OnExportFittedDataClouds();
    ASSERT_TRUE(std::filesystem::exists(report));
    EXPECT_EQ(first->m_attributes->GetText(attr::kReportPointsPath, 0), report);
    EXPECT_EQ(first->m_attributes->GetText(attr::kCadFileName, 0), iges) << "the CAD file name stays";
    const auto reportSize = std::filesystem::file_size(report);

    // A run writes to the report's own stored path (in the CAD folders: no question), never
    // to the CAD file the program names.
    std::filesystem::remove(report);
    // The report was deleted beforehand because the export appends: with the old file in place the
    // new one would be longer, and the sizes could not match.
    SetRunning(m_host.run.context, true);
    m_commands.OnExportFittedDataClouds();
    SetRunning(m_host.run.context, false);
    ASSERT_TRUE(std::filesystem::exists(report));
    EXPECT_EQ(std::filesystem::file_size(report), reportSize);
    EXPECT_EQ(std::filesystem::file_size(iges), igesSize);
    ExpectScriptDone();
}
