// The inspection file's frame against bytes built by hand from the format rules.
#include "shell/program_file.h"

#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/view_tp.h"
#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "support/byte_writer.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ByteWriter;

namespace {

// One coordinate-system entry, 162 bytes, field by field.
void WriteEntry(ByteWriter& w, std::int16_t serial, double originX)
{
    // The sizes add up to the entry's 162 bytes: 28 on this line, 72 for the matrix, 24 for the
    // six flags, then 12 + 1 + 24 + 1 on the last line.
    w.I16(-1).I16(serial).F64(originX).F64(0).F64(0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            w.F64(r == c ? 1.0 : 0.0);
    w.I32(1).I32(1).I32(0).I32(1).I32(0).I32(0);
    w.I32(2).I32(0).I32(-1).Ch('4').F64(0).F64(0).F64(0.5).Ch('P');
}

// The in-memory twin of WriteEntry: serialized, it must give the same bytes. Fields not set here,
// such as those behind the leading -1 and the closing 'P', rest on the defaults of view_tp, so a
// changed default shows up as a byte difference.
view_tp Entry(std::int16_t serial, double originX)
{
    view_tp e;
    e.m_serial = serial;
    e.m_origin[0] = originX;
    for (int i = 0; i < 3; ++i)
        e.m_axes[i][i] = 1.0;
    e.m_axisFlags[0] = e.m_axisFlags[1] = 1;
    e.m_originFlags[0] = 1;
    e.m_primaryAxis = 2;
    e.m_secondaryAxis = 0;
    e.m_thirdAxis = -1;
    e.m_datumPlaneCode = '4';
    e.m_datumValues[2] = 0.5;
    return e;
}

// The smallest valid program: a MainObject whose feature list is a CObList with a count of zero.
ByteWriter EmptyProgramBytes()
{
    ByteWriter w;
    w.NewClass(1, "MainObject").NewClass(0, "CObList").U16(0);
    return w;
}

std::vector<std::uint8_t> FileWithTable(int maxPcs)
{
    ByteWriter w;
    // Active 1, highest maxPcs, current 0, serial 4: the values differ so that swapped words are
    // noticed. The origins grow by 0.25 per entry, which tells the entries apart.
    w.U16(1).U16(static_cast<std::uint16_t>(maxPcs)).U16(0).U16(4);
    for (int i = 0; i <= maxPcs; ++i)
        WriteEntry(w, static_cast<std::int16_t>(i), 0.25 * i);
    w.Append(EmptyProgramBytes().Bytes());
    return w.Bytes();
}

// A program of one coordinate-system state step naming the given entries.
std::vector<std::uint8_t> FileWithStateStep(std::int16_t active, std::int16_t current)
{
    MainObject program;
    auto* step = new ent_tp;
    step->m_kind = Kind::PcsState;
    step->m_geometry.pcsState = {active, current, 2};
    program.m_featureList->AddTail(step);
    CArchive ar;
    // Zero words are valid and announce exactly one table entry, so the state step is the only
    // thing in the file that can be refused.
    ar << std::uint16_t{0} << std::uint16_t{0} << std::uint16_t{0} << std::uint16_t{0};
    view_tp().Serialize(ar);
    ar.WriteObject(&program);
    return ar.Buffer();
}

} // namespace

TEST(InspectionFileTest, WritesWordsTableEntriesAndFeatureList)
{
    // 0 is the smallest table that can be written, a single entry; 3 shows that the entries follow
    // one another in order.
    for (int maxPcs : {0, 3}) {
        SCOPED_TRACE(maxPcs);
        std::vector<view_tp> table;
        for (int i = 0; i <= maxPcs; ++i)
            table.push_back(Entry(static_cast<std::int16_t>(i), 0.25 * i));
        MainObject program;
        // The active index 1 lies above maxPcs when that is 0. This is accepted, because indices
        // are held against the full table range and not against the entries stored.
        const InspectionFileHeader header{1, static_cast<std::int16_t>(maxPcs), 0, 4};
        const std::vector<std::uint8_t> bytes = WriteInspectionFile(header, table, &program);
        // The expected bytes come from ByteWriter and not from the archive, so an error made alike
        // in writing and reading cannot hide.
        EXPECT_EQ(bytes, FileWithTable(maxPcs));
        // Saved to a file, the same bytes.
        const std::string path = testsupport::MakeTempDir("inspection_file") + "/saved.PDX";
        SaveInspectionFile(path, header, table, &program);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        // 8 + 162 bytes before the feature list for one entry, 8 + 648 for four.
        ASSERT_GT(bytes.size(), InspectionHeaderSize(maxPcs) + 2);
        EXPECT_EQ(InspectionHeaderSize(maxPcs), maxPcs == 0 ? 170u : 656u);
        // An archived object of a class not met before starts with the tag 0xFFFF. Finding it
        // exactly here proves that the computed size ends where the feature list begins.
        EXPECT_EQ(bytes[InspectionHeaderSize(maxPcs)], 0xFF);
        EXPECT_EQ(bytes[InspectionHeaderSize(maxPcs) + 1], 0xFF);
    }
}

TEST(InspectionFileTest, ReadsWordsTableAndProgram)
{
    std::vector<std::uint8_t> bytes = FileWithTable(3);
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF}); // an old tail is never read
    const LoadedInspection file = ReadInspectionFile(bytes);
    EXPECT_EQ(file.header.activePcs, 1);
    EXPECT_EQ(file.header.maxPcs, 3);
    EXPECT_EQ(file.header.currentPcs, 0);
    EXPECT_EQ(file.header.pcsSerial, 4);
    ASSERT_EQ(file.pcsTable.size(), 4u);
    EXPECT_EQ(file.pcsTable[3].m_serial, 3);
    // Entry 2 was written with the origin 0.25 * 2 = 0.5.
    EXPECT_EQ(file.pcsTable[2].m_origin[0], 0.5);
    EXPECT_EQ(file.pcsTable[1].m_axes[1][1], 1.0);
    EXPECT_EQ(file.pcsTable[1].m_datumValues[2], 0.5);
    EXPECT_EQ(file.pcsTable[1].m_datumPlaneCode, '4');
    EXPECT_EQ(file.pcsTable[1].m_thirdAxis, -1);
    ASSERT_TRUE(file.program);
    ASSERT_TRUE(file.program->m_featureList);
    EXPECT_TRUE(file.program->m_featureList->IsEmpty());
}

TEST(InspectionFileTest, RefusesDamagedAndForeignFiles)
{
    // Overwrites one of the four words, low byte first: 405 is 0x0195, so index 1 puts 0x95 in
    // byte 2 and 0x01 in byte 3.
    auto withWord = [](int index, std::uint16_t value) {
        std::vector<std::uint8_t> b = FileWithTable(0);
        b[2 * index] = static_cast<std::uint8_t>(value);
        b[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
        return b;
    };
    // With one entry the feature list starts at byte 170. A size of 5 therefore ends inside the
    // third word, 100 inside the table entry and 175 inside the class record of the program.
    auto truncated = [](std::size_t size) {
        std::vector<std::uint8_t> b = FileWithTable(0);
        b.resize(size);
        return b;
    };
    ByteWriter noProgram;
    noProgram.U16(0).U16(0).U16(0).U16(0);
    WriteEntry(noProgram, 0, 0);
    // Copied before either object is appended, so both files share a valid start and differ only
    // in what stands where the program belongs.
    ByteWriter wrongClass = noProgram;
    noProgram.Null();
    // A well-formed object of the wrong class: the bytes read without trouble and only the class
    // check can refuse them.
    wrongClass.NewClass(0, "CObList").U16(0);

    struct Case { const char* name; std::vector<std::uint8_t> bytes; CArchiveException::Cause cause; };
    // The expected cause separates the kinds of damage: too few bytes, an index outside the table,
    // or a wrong first object. 405 is the first index past the end, and 0xFFFF is how -1 looks in
    // a word.
    const Case cases[] = {
        {"empty file", {}, CArchiveException::endOfFile},
        {"cut in the words", truncated(5), CArchiveException::endOfFile},
        {"cut in the table", truncated(100), CArchiveException::endOfFile},
        {"cut in the feature list", truncated(175), CArchiveException::endOfFile},
        {"highest PCS 9999", withWord(1, 9999), CArchiveException::badIndex},
        {"highest PCS 405", withWord(1, 405), CArchiveException::badIndex},
        {"active PCS 405", withWord(0, 405), CArchiveException::badIndex},
        {"current PCS 0xFFFF", withWord(2, 0xFFFF), CArchiveException::badIndex},
        {"no feature list", noProgram.Bytes(), CArchiveException::badClass},
        {"a list instead of the feature list", wrongClass.Bytes(), CArchiveException::badClass},
        {"state step naming PCS 500", FileWithStateStep(1, 500), CArchiveException::badIndex},
        {"state step naming PCS -1", FileWithStateStep(-1, 0), CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)ReadInspectionFile(c.bytes);
            // Reached only when the read did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
    }
}

TEST(InspectionFileTest, AcceptsHighestTableIndex)
{
    std::vector<std::uint8_t> bytes = FileWithTable(404);
    // 404 is 0x0194, stored low byte first in bytes 4 and 5, the third word.
    bytes[4] = 0x94; // current PCS 404
    bytes[5] = 0x01;
    const LoadedInspection file = ReadInspectionFile(bytes);
    EXPECT_EQ(file.pcsTable.size(), 405u);
    EXPECT_EQ(file.header.currentPcs, 404);
    // The file holds only entry 0, yet a step naming 404 and 3 is accepted: steps too are checked
    // against the full table range.
    EXPECT_NO_THROW((void)ReadInspectionFile(FileWithStateStep(404, 3)));
}

namespace {

// What reading an inspection file makes of it: the bytes it saves back, or the error.
template <typename Read>
std::string ReadOutcome(Read read)
{
    // Success and failure both become a string, so two ways of reading can be compared with one
    // equality. Only archive errors are turned into text; a CFileException passes through and
    // fails the test.
    try {
        const LoadedInspection file = read();
        const std::vector<std::uint8_t> saved = WriteInspectionFile(file.header, file.pcsTable, file.program.get());
        return std::string(saved.begin(), saved.end());
    } catch (const CArchiveException& e) {
        // Cause and message are both included, so the two readers must agree on the wording as
        // well as on the kind of error.
        return "error " + std::to_string(e.m_cause) + " " + e.what();
    }
}

} // namespace

TEST(InspectionFileTest, LoadsAFileAsItsBytesRead)
{
    // A program larger than the window the file is read through.
    MainObject program;
    // 200 features with 60 hits each make 12000 hit records. The positions vary with feature and
    // hit, for example 3.05 for f = 3 and h = 5, so a block lost or repeated at a window boundary
    // would change the bytes saved back.
    for (int f = 0; f < 200; ++f) {
        auto* e = new ent_tp;
        e->m_kind = Kind::Circle;
        e->m_featureNumber = f + 1;
        e->m_label = "Circle " + std::to_string(f + 1);
        e->m_hitList = new CObList;
        for (int h = 0; h < 60; ++h) {
            auto* hit = new hit_tp;
            hit->m_position[0] = f + 0.01 * h;
            hit->m_position[2] = -0.5 * h;
            e->m_hitList->AddTail(hit);
        }
        program.m_featureList->AddTail(e);
    }
    std::vector<view_tp> table = {Entry(0, 0), Entry(1, 0.25)};
    const std::vector<std::uint8_t> whole = WriteInspectionFile({1, 1, 0, 2}, table, &program);
    // Without this the file could fit into one window, and the test would no longer cover
    // refilling it.
    ASSERT_GT(whole.size(), CArchive::kDefaultWindow);
    const std::string path = testsupport::MakeTempDir("inspection_file") + "/big.PDX";
    // The cuts are the whole file, inside the words, inside the second table entry (bytes 170 to
    // 331), just past the first window, and one byte short of the end.
    const std::size_t cuts[] = {whole.size(), 5, 200, CArchive::kDefaultWindow + 3, whole.size() - 1};
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        WriteFileAtomically(path, bytes);
        // The in-memory reader sets the standard; loading the same bytes from disk must match it
        // for good and cut files alike.
        const std::string expected = ReadOutcome([&] { return ReadInspectionFile(bytes); });
        if (cut == whole.size())
            EXPECT_EQ(expected, std::string(whole.begin(), whole.end())); // saved back bit for bit
        else
            EXPECT_EQ(expected.rfind("error ", 0), 0u) << "a cut file read";
        EXPECT_EQ(ReadOutcome([&] { return LoadInspectionFile(path); }), expected);
    }
    // A file that cannot be opened is reported as a file error, distinct from the archive errors
    // of damaged content.
    EXPECT_THROW((void)LoadInspectionFile(path + ".missing"), CFileException);
}
