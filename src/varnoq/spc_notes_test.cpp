// The notes file: written and read back, damaged and newer files refused, and the notes
// dialog appending and replacing codes.
#include "varnoq/notes_dlg.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "varnoq/spc_notes.h"
#include "varnoq/varnoq_profile.h"
#include "support/byte_writer.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Pins the byte layout with a hand-built image, then feeds newer, shortened and altered images to
// the parser.
TEST(SpcNotesTest, BytesFollowTheArchiveLayout)
{
    const std::vector<SpcNote> notes = {{"C1", "Chip on tool"}, {"", "no code"}};
    testsupport::ByteWriter w;
    // A 16-bit count of 2 comes first. The first note introduces its class with schema 0, and the
    // second only refers back to it as class 1.
    w.U16(2).NewClass(0, "CSPCNotes").Text("C1").Text("Chip on tool").ClassRef(1).Text("").Text("no code");
    EXPECT_EQ(StoreSpcNotes(notes), w.Bytes());
    std::vector<SpcNote> back;
    ASSERT_TRUE(ParseSpcNotes(w.Bytes(), back).ok());
    EXPECT_EQ(back, notes);

    testsupport::ByteWriter newer;
    // Schema 1 is one above the highest that the notes class reads.
    newer.U16(1).NewClass(1, "CSPCNotes").Text("C").Text("D");
    EXPECT_NE(ParseSpcNotes(newer.Bytes(), back).error.find("newer"), std::string::npos);
    std::vector<std::uint8_t> cut = w.Bytes();
    // Drops the last letter of "no code", so the final string is shorter than its stored length.
    cut.pop_back();
    EXPECT_FALSE(ParseSpcNotes(cut, back).ok());
    EXPECT_EQ(back, notes) << "a failed read leaves the notes";

    // Every flipped bit reads or is refused; a refusal leaves the notes.
    for (std::size_t i = 0; i < w.Bytes().size(); ++i) {
        // A flip inside a text can still give a readable image, so success is accepted and only a
        // refusal is checked.
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> flipped = w.Bytes();
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            std::vector<SpcNote> read = notes;
            if (!ParseSpcNotes(flipped, read).ok()) {
                EXPECT_EQ(read, notes);
            }
        }
    }
}

TEST(SpcNotesTest, DialogAppendsReplacesAndWritesOnOk)
{
    UseVarnoqProfile();
    const std::string dir = testsupport::MakeTempDir("varnoq_notes");
    SetProfileFolder(dir + "/profile");
    // The folder is not created here, so saving has to make it.
    ASSERT_TRUE(WriteProfileString("File Locations", "Default System Dir", dir + "/system/"));
    CScriptedDriver script;
    script.OnDialog(CNotesDlg::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(CNotesDlg::kDelete));
        d.Type(CNotesDlg::kCode, "C1");
        d.Type(CNotesDlg::kDescription, "first");
        d.Click(CNotesDlg::kAppend);
        d.Type(CNotesDlg::kCode, "C2");
        d.Type(CNotesDlg::kDescription, "second");
        d.Click(CNotesDlg::kAppend);
        d.Type(CNotesDlg::kCode, "C1");
        // Typing a code that is already in the list brings up its description and enables Delete,
        // which was disabled at the start.
        EXPECT_EQ(d.Text(CNotesDlg::kDescription), "first");
        EXPECT_TRUE(d.IsEnabled(CNotesDlg::kDelete));
        d.Type(CNotesDlg::kDescription, "replaced");
        d.Click(CNotesDlg::kAppend);
        d.Click(IDOK);
    });
    CNotesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Read back from the file, which shows that OK wrote the notes and did not just keep them in
    // the dialog.
    std::vector<SpcNote> stored;
    ASSERT_TRUE(LoadSpcNotes(stored).ok());
    EXPECT_EQ(stored, (std::vector<SpcNote>{{"C2", "second"}, {"C1", "replaced"}})) << "a replaced code moves to the end";
    EXPECT_EQ(SpcNotesPath(), dir + "/system/SPCnote.SPN");
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
    SetProfileFolder("");
    SetProfileProgram("Kalvex");
}

} // namespace
