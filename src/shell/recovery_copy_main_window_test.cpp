// The recovery copy in the started program: every command that changes the program leaves
// the copy on disk equal to the program as it now stands, so that a kill right after any
// of them loses nothing. The commands are walked in order on one program, as an operator
// builds it up. Each command also marks the program changed.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "library/library_dialog.h"
#include "library/offset_dialog.h"
#include "library/select_range_dialog.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "results/report_controls/apply_offset.h"
#include "results/report_controls/feat_label.h"
#include "results/report_controls/print_exception.h"
#include "results/result_menu.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe_resources.h"
#include "shell/program_files.h"
#include "platform/ui/menu.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "support/main_frame_test.h"
#include "tolerance/position_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kTipRadius = 0.0625;

// Starts the whole program on a simulated machine with the example block ready, and makes the CAD
// files the import cases read. The helpers drive it as an operator would, by keys, menu commands
// and probe moves. An ASSERT inside a helper ends that helper only; the test goes on with the
// failure recorded.
class RecoveryCopyMainWindowTest : public testsupport::MainFrameTest {
protected:
    RecoveryCopyMainWindowTest() : MainFrameTest("recovery-copy") {}

    void SetUp() override
    {
        // Written before the program starts, so that the library folder is already set when it
        // does.
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Library Dir", m_dir + "/lib"));
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kTipRadius, 0.0, 3));
        m_machine = m_readyMachine;
        const std::string cadDir = m_dir + "/cad";
        std::filesystem::create_directories(cadDir);
        // The IGES file is made here with the kernel's own writer, so the test needs no model file
        // kept beside it.
        std::unique_ptr<IwBrep> block;
        ASSERT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
        HwIgesWriter writer;
        writer.AddBrep(*block);
        m_iges = cadDir + "/block.igs";
        ASSERT_EQ(writer.Write(m_iges), IW_SUCCESS);
        m_ascii = cadDir + "/scan.txt";
        // The unnamed stream closes at the end of this statement, so the text is on disk before an
        // import opens it.
        std::ofstream(m_ascii) << "POLYLINE\n0,0,0\n0,1,0.5\n0,2,1\nPOLYLINE_END\n";
    }

    std::string CopyBytes() const
    {
        // Binary mode keeps the bytes as stored, which the comparisons rely on. A file that cannot
        // be opened gives an empty string, so a copy that does not exist yet compares as different
        // from one that does.
        std::ifstream in(m_frame->m_files->GetRecoveryPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void Probe(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        // The probe is first placed at the start point and then driven towards the target. The
        // machine runs until idle after each move, so a hit is finished before the next one is
        // asked for.
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void EndWaitingCommand()
    {
        // A measure command goes on waiting for hits; Escape ends it, and the pump lets the
        // messages that follow be handled before the caller looks at the program.
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false);
        AfxPumpMessages();
    }
    void Choose(UINT id)
    {
        // Checked first, so that a greyed command fails here with its id instead of looking like a
        // command that changed nothing.
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, id)) << id;
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, id)) << id;
        AfxPumpMessages();
    }
    void ChooseWithNumbers(UINT id, const std::vector<int>& numbers)
    {
        // The answers are queued before the command is chosen, because its dialogs open while
        // Choose is still running. There is one answer for each number, in the order asked, and
        // each handler holds its number by value since the loop is over when it runs.
        for (int number : numbers)
            m_script.OnDialog(CDataEntry::IDD, [number](CDialogScript& d) {
                d.Type(CDataEntry::kEntry, std::to_string(number));
                d.Click(IDOK);
            });
        Choose(id);
    }
    void MeasureTopPlane(int hits)
    {
        PressMeasureKey('B', 2); // -Z
        // Four corner points, so hits may be 0 to 4. Each hit starts at height 2.2 and aims at 1.9
        // with the same x and y, a straight approach from above.
        const std::pair<double, double> at[] = {{10.5, 10.5}, {13.5, 10.5}, {13.5, 13.5}, {10.5, 13.5}};
        for (int i = 0; i < hits; ++i)
            Probe(at[i].first, at[i].second, 2.2, at[i].first, at[i].second, 1.9);
        EndWaitingCommand();
    }
    /// The bore (centre 9.5, 12) as a circle at the height given.
    void MeasureBore(double z)
    {
        PressMeasureKey('Z', 2); // ID
        // The probe goes over the centre first, above the bore, and only then down to the
        // measuring height.
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(9.5, 12.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        // Four hits a quarter turn apart, each going outwards from 0.3 to 0.6 off the centre. The
        // first runs from x = 9.8 to x = 10.1 at y = 12.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Probe(9.5 + 0.3 * dx, 12.0 + 0.3 * dy, z, 9.5 + 0.6 * dx, 12.0 + 0.6 * dy, z);
        // Lifted out again before the command ends, so the next move does not start inside the
        // bore.
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(9.5, 12.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        EndWaitingCommand();
    }
    /// The feature number of the n-th record of the kind, from the first.
    std::int32_t NumberOf(std::int16_t kind, int n = 0) const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(list->GetNext(pos));
            // n is counted down for records of the right kind only, as the first test stops the
            // others. With n = 1 the first match is passed over and the second one returned.
            if (f->m_kind == kind && n-- == 0)
                return f->m_featureNumber;
        }
        // Zero is the answer for "no such record".
        return 0;
    }
    ent_tp* Find(std::int16_t kind) const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (auto* f = static_cast<ent_tp*>(list->GetNext(pos)); f->m_kind == kind)
                return f;
        // Null when the program holds none of the kind, so callers check before they use it.
        return nullptr;
    }
    /// The results list's context menu opened on the feature, then the command chosen.
    void ChooseOnFeature(ent_tp& feature, UINT id)
    {
        // No menu is opened: the selection is written straight into the view and the list, and the
        // command is sent to the list window. This helper therefore does not test whether the menu
        // would have greyed the command.
        m_frame->m_resultsView->m_pickNames = {feature.m_uniqueId * 10000};
        CResultWin& list = *m_frame->m_resultsView->m_resultWin;
        list.m_chosenFeature = &feature; // as the context menu leaves them
        list.m_menuFeatureNumber = feature.m_featureNumber;
        list.SendMessage(WM_COMMAND, id);
        AfxPumpMessages();
    }
    /// The results list's command on the first bore, with the number typed when it asks.
    std::function<void()> OnBore(UINT id, const char* typed = nullptr)
    {
        // The bore is looked up when the command runs and not when the table of cases is built,
        // since no bore has been measured by then. The typed text is held as a pointer, so it must
        // outlive the table, as a string literal does.
        return [this, id, typed] {
            ent_tp* bore = Find(Kind::Circle);
            ASSERT_NE(bore, nullptr);
            // Null means that the command asks nothing, so no answer is queued; one left over
            // would fail the check after the command.
            if (typed)
                m_script.OnDialog(CDataEntry::IDD, [typed](CDialogScript& d) {
                    d.Type(CDataEntry::kEntry, typed);
                    d.Click(IDOK);
                });
            ChooseOnFeature(*bore, id);
        };
    }

    // Borrowed from the base fixture in SetUp.
    CSimulatedMachine* m_machine = nullptr;
    std::string m_iges;
    std::string m_ascii;
};

} // namespace

TEST_F(RecoveryCopyMainWindowTest, EveryCommandThatChangesTheProgramLeavesTheCopyCurrent)
{
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    // The order matters: later rows need the plane and the bores measured by the first ones. Each
    // row must also change the stored bytes, which is why settings are switched there and back,
    // such as to millimetres and then to inches; choosing the setting already in force would fail
    // the walk.
    const Case cases[] = {
        {"measure a plane", [&] { MeasureTopPlane(4); }},
        {"measure a bore", [&] { MeasureBore(1.5); }},
        {"measure a second bore", [&] { MeasureBore(1.0); }},
        {"construct a distance", [&] { Choose(cmd::kDistance); }},
        {"tolerance a bore",
         [&] {
             ent_tp* bore = Find(Kind::Circle);
             ASSERT_NE(bore, nullptr);
             // Set directly on the record before the command opens its dialog.
             bore->m_formatFlags = Bitflags::Of({formatbit::kMmc}); // the position page first
             m_script.OnDialog([](CDialogScript& d) {
                 d.Type(PositionPage::kRowNominal1, "9.5");
                 d.Type(PositionPage::kRowNominal2, "12.0");
                 d.Type(PositionPage::kSizeNominal, "0.5");
                 d.Type(PositionPage::kFeatureTol, "0.005");
                 d.Click(IDOK);
             });
             ChooseOnFeature(*bore, cmd::kEditTolerance);
         }},
        {"tag a bore",
         [&] {
             ent_tp* bore = Find(Kind::Circle);
             ASSERT_NE(bore, nullptr);
             m_script.OnDialog(CPrintException::IDD, [](CDialogScript& d) {
                 d.Click(CPrintException::kPeBox[0]);
                 d.Click(IDOK);
             });
             ChooseOnFeature(*bore, cmd::kFeatureTags);
         }},
        {"tag a bore and cancel after Clear",
         [&] {
             ent_tp* bore = Find(Kind::Circle);
             ASSERT_NE(bore, nullptr);
             // Cancel is not expected to take Clear back: this row, like the others, must leave a
             // changed program and a current copy. It relies on the tag set by the row before, as
             // otherwise there would be nothing to clear.
             m_script.OnDialog(CPrintException::IDD, [](CDialogScript& d) {
                 d.Click(CPrintException::kClear);
                 d.Click(IDCANCEL);
             });
             ChooseOnFeature(*bore, cmd::kFeatureTags);
         }},
        {"name a bore",
         [&] {
             ent_tp* bore = Find(Kind::Circle);
             ASSERT_NE(bore, nullptr);
             m_script.OnDialog(CFeatLabel::IDD, [](CDialogScript& d) {
                 d.Type(CFeatLabel::kName, "Bore A");
                 d.Click(IDOK);
             });
             ChooseOnFeature(*bore, cmd::kFeatureLabel);
         }},
        {"offset a bore's report",
         [&] {
             ent_tp* bore = Find(Kind::Circle);
             ASSERT_NE(bore, nullptr);
             m_script.OnDialog(CApplyOffset::IDD, [](CDialogScript& d) {
                 d.Type(CApplyOffset::kOffset[0], "0.5");
                 d.Click(IDOK);
             });
             ChooseOnFeature(*bore, cmd::kApplyReportOffset);
         }},
        {"offset a bore's report, Modify then Cancel",
         [&] {
             ent_tp* bore = Find(Kind::Circle);
             ASSERT_NE(bore, nullptr);
             // Modify is expected to take effect although Cancel follows. The 0.25 differs from
             // the 0.5 of the row before, so the stored bytes have to change.
             m_script.OnDialog(CApplyOffset::IDD, [](CDialogScript& d) {
                 d.Type(CApplyOffset::kOffset[0], "0.25");
                 d.Click(CApplyOffset::kModify);
                 d.Click(IDCANCEL);
             });
             ChooseOnFeature(*bore, cmd::kApplyReportOffset);
         }},
        {"a bore's precision", OnBore(cmd::kResultPrecision3)},
        {"hide a bore", OnBore(cmd::kHideFeature)},
        {"show the bore again", OnBore(cmd::kHideFeature)},
        {"a bore's extended length", OnBore(cmd::kSwitchExtendedLength)},
        {"a bore in millimetres", OnBore(cmd::kResultMetric)},
        {"a bore in inches", OnBore(cmd::kResultInch)},
        {"a bore in polar", OnBore(cmd::kResultPolar)},
        {"a bore in cartesian", OnBore(cmd::kResultCartesian)},
        {"a bore's angles in DMS", OnBore(cmd::kResultDegMinSec)},
        {"a bore's angles in decimal degrees", OnBore(cmd::kResultDecimalDegrees)},
        {"a bore's diameter as a radius", OnBore(cmd::kSwitchDiaRad)},
        {"a bore's pierce axis", OnBore(cmd::kSwitchPierceAxis)},
        {"a bore's print exception", OnBore(cmd::kTogglePrintException)},
        {"a bore's projection angles", OnBore(cmd::kProjectionAngles)},
        {"a bore as an arc", OnBore(cmd::kSwitchArcFullCircle)},
        {"a bore's required hits", OnBore(cmd::kChangeRequiredHits, "5")},
        {"a bore's fitted feature count", OnBore(cmd::kEditFitFeature, "6")},
        {"insert a plane before the bore",
         [&] {
             ChooseWithNumbers(cmd::kInsertFeatures, {NumberOf(Kind::Plane)});
             // The command opens the insertion, and the plane measured next goes in there. Without
             // this check, a plane added at the end would still change the copy and the row would
             // pass.
             ASSERT_TRUE(m_frame->m_store.IsInserting());
             MeasureTopPlane(4);
         }},
        {"delete the first plane", [&] { ChooseWithNumbers(cmd::kUndeleteFeature, {NumberOf(Kind::Plane)}); }},
        {"move a bore to the front",
         [&] { ChooseWithNumbers(cmd::kMoveFeature, {NumberOf(Kind::Circle, 1), NumberOf(Kind::Plane)}); }},
        {"undo", [&] { Choose(cmd::kUndo); }},
        {"set the ICS to a PCS",
         [&] {
             // This command is reached by a typed character, not through the menu.
             CScriptedDriver::TypeCharIn(*m_frame, '"');
             AfxPumpMessages();
         }},
        {"library insert",
         [&] {
             m_frame->m_files->m_titlePath = m_dir + "/parts/RECOVER_ME.PDX";
             // One command leads through three dialogs, all queued beforehand. Extract in the
             // library dialog asks for the range, and Insert asks for the offset, so the two
             // handlers below run while this one is still going. Row 0 is selected between the two
             // clicks, once the extracted element is there to insert.
             m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
                 d.Click(CLibraryDialog::kExtract);
                 static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
                 d.Click(CLibraryDialog::kInsert);
                 d.Click(CLibraryDialog::kClose);
             });
             m_script.OnDialog(CSelectRangeDialog::IDD, [this](CDialogScript& d) {
                 d.Type(CSelectRangeDialog::kName, "Bore");
                 // From and To carry the same number, so the range holds a single bore, which is
                 // the reference as well.
                 d.Type(CSelectRangeDialog::kFrom, std::to_string(NumberOf(Kind::Circle)));
                 d.Type(CSelectRangeDialog::kTo, std::to_string(NumberOf(Kind::Circle)));
                 static_cast<CSelectRangeDialog&>(d.Window()).SetReference(NumberOf(Kind::Circle));
                 d.Click(IDOK);
             });
             m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
                 d.Type(COffsetDialog::kX, "10");
                 d.Click(IDOK);
             });
             CScriptedDriver::PressKeyIn(*m_frame, 'L', false, true);
             AfxPumpMessages();
         }},
        {"import an IGES model",
         [&] {
             // The file is queued first, since the file question comes up while the command runs.
             m_script.ChooseFile(m_iges);
             Choose(cmd::kImportIges);
         }},
        {"mirror the model", [&] { Choose(cmd::kMirrorCadYz); }},
        {"rotate the model", [&] { Choose(cmd::kMirrorCadYz + 5); }},
        {"import ASCII polylines",
         [&] {
             m_script.ChooseFile(m_ascii);
             Choose(10002);
         }},
    };
    // The first command is compared with the copy as it stands after start-up.
    std::string before = CopyBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each command, so that the flag found set afterwards comes from this
        // command and not from an earlier one.
        m_frame->m_store.Program()->m_modified = 0; // as a save leaves it
        c.command();
        // A queued answer left over means that a dialog did not open, and it would otherwise be
        // given to a later command. The walk stops here because the following rows build on this
        // one.
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        // The streamed text is evaluated only on failure, so front() is not called on an empty
        // list.
        ASSERT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        EXPECT_TRUE(m_frame->m_store.Program()->m_modified)
            << "the change is offered to be saved; New and Exit ask before it is lost";
        // Read before SaveRecoveryCopy below writes the file anew; after that call, a stale copy
        // could no longer be seen.
        const std::string after = CopyBytes();
        // Compared inside EXPECT_TRUE, which keeps the test from printing two whole binary files
        // when it fails.
        EXPECT_TRUE(after != before) << "the command changed the program, so the copy changes";
        // The copy as the program would write it now: the command left nothing unwritten.
        m_frame->m_files->SaveRecoveryCopy();
        const std::string current = CopyBytes();
        EXPECT_TRUE(after == current) << "the copy is behind the program (" << after.size() << " bytes, the program "
                                      << current.size() << ")";
        // The freshly written bytes become the next baseline, so one stale copy does not make the
        // following row look like a change.
        before = current;
    }
}

namespace {

// Gathers the command ids of a menu and its submenus in the order shown. Separators report id 0
// and popups -1, so neither is taken for a command. An id found in two places is listed twice; the
// caller decides whether that matters.
void CollectCommands(CMenu& menu, std::vector<UINT>& ids)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* popup = menu.GetSubMenu(i))
            CollectCommands(*popup, ids);
        else if (const UINT id = menu.GetMenuItemID(i); id != 0 && id != static_cast<UINT>(-1))
            ids.push_back(id);
    }
}

} // namespace

// The commands come from the program's own tables: the menu bar, the keys of the
// accelerator table and the results list's menu on a bore; each dialog they open is
// answered with OK. A command added to a table is walked without anyone listing it here.
TEST_F(RecoveryCopyMainWindowTest, EveryCommandOfTheTablesLeavesTheCopyAsSaveWritesTheProgram)
{
    // The walk needs a program with something in it: the results list's menu is built for a bore,
    // and most likely changes need features to act on.
    MeasureTopPlane(4);
    MeasureBore(1.5);
    MeasureBore(1.0);
    ASSERT_EQ(m_script.Remaining(), 0u);

    enum class Way { kMenu, kKey, kResultsList };
    struct Walked {
        Way way;
        UINT id;
    };
    std::vector<Walked> walk;
    std::set<UINT> seen;
    std::vector<UINT> ids;
    ASSERT_NE(m_frame->GetMenu(), nullptr);
    CollectCommands(*m_frame->GetMenu(), ids);
    // The program is run once it is built: a run greys most commands until it ends.
    std::stable_partition(ids.begin(), ids.end(), [](UINT id) { return id != cmd::kRunProgram; });
    // seen gives each id to the first table that holds it, so a key is walked only when the menu
    // bar does not offer the same command.
    for (UINT id : ids)
        if (seen.insert(id).second)
            walk.push_back({Way::kMenu, id});
    for (const ACCEL& key : MainFrameAccelerators(FrameResource::kNormalKeys))
        if (seen.insert(key.cmd).second)
            walk.push_back({Way::kKey, key.cmd});
    {
        const ent_tp* bore = Find(Kind::Circle);
        ASSERT_NE(bore, nullptr);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(kResultFeatureMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        BuildResultFeatureMenu(*popup, *bore, ComputeResultMenuFlags(*bore, 1, false), false, false, false);
        // The list is used again for the popup's ids. These are not checked against seen: a
        // command that is also in the menu bar is walked a second time, because here it arrives
        // through the results list and acts on the chosen bore.
        ids.clear();
        CollectCommands(*popup, ids);
        for (UINT id : ids)
            walk.push_back({Way::kResultsList, id});
    }
    // Exit ends the session; the others start another program (the statistics program, the
    // Gage R&R viewer, the calculator), which would outlive the test and change nothing here.
    const std::set<UINT> leavesTheSession = {cmd::kAppExit, cmd::kRunVarnoq, cmd::kViewGageRr, cmd::kCalculator,
                                             cmd::kRealtimeSpc};

    m_script.AcceptUnscripted();
    int walked = 0;
    std::string before(reinterpret_cast<const char*>(m_frame->m_files->ProgramBytes().data()),
                       m_frame->m_files->ProgramBytes().size());
    for (const Walked& w : walk) {
        if (leavesTheSession.count(w.id))
            continue;
        // With this variable set, each command is named before it runs, so the last line printed
        // shows where a walk stopped or hung.
        if (std::getenv("KX_WALK_TRACE"))
            std::fprintf(stderr, "walk %d %u\n", static_cast<int>(w.way), w.id);
        SCOPED_TRACE((w.way == Way::kMenu ? "menu " : w.way == Way::kKey ? "key " : "results list ") +
                     std::to_string(w.id));
        if (w.way == Way::kMenu) {
            // Whether a command is greyed depends on what the earlier ones left behind, so it is
            // asked now and not when the tables are read. Skipped commands do not count as walked.
            if (!CScriptedDriver::MenuItemEnabled(*m_frame, w.id))
                continue;
            ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, w.id));
        } else if (w.way == Way::kKey) {
            m_frame->SendMessage(WM_COMMAND, w.id); // as its key sends it; a greyed one is not run
        } else {
            // Looked up anew each time, as an earlier command may have removed or replaced the
            // bore. Without one, the command has nothing to act on and is skipped.
            ent_tp* bore = Find(Kind::Circle);
            if (!bore)
                continue;
            ChooseOnFeature(*bore, w.id);
        }
        AfxPumpMessages();
        ++walked;
        // A command may leave no program open; then there is nothing to compare, and the old
        // baseline stays.
        if (!m_frame->m_store.Program())
            continue;
        const std::vector<std::uint8_t> bytes = m_frame->m_files->ProgramBytes();
        const std::string now(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        bool fileCommand = false;
        bool enabled = false;
        // Asked only to learn whether the id belongs to the file commands; the enabled answer is
        // not used. Such a command can put another program in place, and different bytes are then
        // not an unsaved change.
        fileCommand = m_frame->m_files->OnUpdateCommand(w.id, enabled);
        if (now != before && !fileCommand && !TheRun().IsRunning()) {
            EXPECT_TRUE(m_frame->m_store.Program()->m_modified) << "a change is offered to be saved";
        }
        // Read after every command, because the comparison holds only while the option to go
        // without a recovery copy is off.
        if (!g_optionFlags.HasAny(CMMflags::kNoRecoveryCopy)) {
            EXPECT_TRUE(CopyBytes() == now) << "the copy (" << CopyBytes().size() << " bytes) is behind the program ("
                                            << now.size() << " bytes)";
        }
        // Moves on even after a failed check, so each command is judged by its own change.
        before = now;
    }
    // As many as the tables enable on this program, in any order of the tests before it; the
    // floor keeps the walk from silently shrinking.
    EXPECT_GE(walked, 201) << "the tables' commands were walked";
    std::printf("walked %d of %zu commands from the tables\n", walked, walk.size());
}
