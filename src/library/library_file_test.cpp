// The library file against bytes written by hand from the format rules: one object list
// of feature records whose order carries tabs and entries; damaged files are refused.
#include "library/library_file.h"

#include "model/ent_tp.h"
#include "platform/exceptions.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::ByteWriter;

namespace {

// The 272-byte block of a program step: sub-id at 4, text at 8, creation time at 248.
std::vector<std::uint8_t> StepBlock(std::int16_t subId, const std::string& text, double time)
{
    // Starts from zeros so that unused bytes match those of a new record. The text must end before
    // byte 248, or the time written last would overwrite it.
    std::vector<std::uint8_t> block(272, 0);
    std::memcpy(&block[4], &subId, 2);
    std::memcpy(&block[8], text.data(), text.size());
    std::memcpy(&block[248], &time, 8);
    return block;
}

// A record as a new ent_tp holds it (PCS 0, probe -1), with the given kind, block, label,
// number and unique id; absent lists, bag and path.
void WriteRecord(ByteWriter& w, std::int16_t kind, const std::vector<std::uint8_t>& block, const std::string& label,
                 std::int32_t number = 0, std::uint32_t id = 0, char creation = 0)
{
    // The order and width of these writes are the expected format itself. The block's length
    // depends on the kind: 272 bytes for a step, 88 for a point. The kind is written a second time
    // after the doubles.
    w.I16(kind).Append(block);
    w.U32(0).U32(0).U32(0).U32(0); // the four flag words
    w.I32(0).Ch(0);                // subtype, direction code
    for (int i = 0; i < 10; ++i)
        w.F64(0);
    w.I32(0).I32(0).I32(0).U32(id).I32(0).I32(number).I32(0).I32(0); // ... unique id, refs, number, ref number, PCS
    w.F64(0).F64(0).F64(0);
    w.Ch(0).U8(0).Ch(creation).I16(kind).Ch(0).U8(0).I16(-1).I16(0);
    w.Null().Null().Null().Null().Null(); // hits, tolerances, motion path, report offsets, SPC tags
    w.Text(label);
    w.Null(); // attribute bag
}

// Sets just the fields that WriteRecord takes as arguments, leaving the others as a new ent_tp has
// them, so the record and the handwritten bytes describe the same point.
std::unique_ptr<ent_tp> Point(std::int32_t number, std::uint32_t id, double x)
{
    auto p = std::make_unique<ent_tp>();
    p->m_kind = Kind::Point;
    p->m_creationCode = 'M';
    p->m_featureNumber = number;
    p->m_uniqueId = id;
    p->m_label = "P" + std::to_string(number);
    p->m_geometry.point.position[0] = x;
    return p;
}

// The x coordinate lies at byte 24 of a point's block; the remaining bytes stay zero, as Point()
// sets no other geometry.
std::vector<std::uint8_t> PointBlock(double x)
{
    std::vector<std::uint8_t> block(88, 0);
    std::memcpy(&block[24], &x, 8);
    return block;
}

// Puts the header first, as grouping and ExpectSameTabs rely on. The body may be empty, which
// gives an entry of one record.
LibraryRecords Entry(const std::string& name, double time, std::vector<std::unique_ptr<ent_tp>> body)
{
    LibraryRecords entry;
    entry.push_back(MakeEntryHeader(name, time));
    for (auto& r : body)
        entry.push_back(std::move(r));
    return entry;
}

// Numbers and unique ids start at 1 in each call, so {1, -1} gives P1 at x = 1 and P2 at x = -1,
// and P1 occurs again in other entries.
std::vector<std::unique_ptr<ent_tp>> Points(std::initializer_list<double> xs)
{
    std::vector<std::unique_ptr<ent_tp>> out;
    int n = 0;
    for (double x : xs) {
        ++n;
        out.push_back(Point(n, static_cast<std::uint32_t>(n), x));
    }
    return out;
}

// One tab "Holes" with entry "Bolt circle" (time 1.7e9) holding one point at x = 2.5.
std::vector<LibraryTab> OneTab()
{
    std::vector<LibraryTab> tabs(1);
    tabs[0].caption = "Holes";
    tabs[0].entries.push_back(Entry("Bolt circle", 1.7e9, Points({2.5})));
    return tabs;
}

std::vector<std::uint8_t> OneTabBytes()
{
    ByteWriter w;
    // The count of 3 covers the tab start, the entry header and the point. The first element
    // introduces the class by name; the later ones refer back to it as class 1.
    w.U16(3).NewClass(3, "ent_tp");
    WriteRecord(w, Kind::ProgramStep, StepBlock(500, "Holes", 0), "");
    w.ClassRef(1);
    WriteRecord(w, Kind::ProgramStep, StepBlock(501, "Bolt circle", 1.7e9), "Bolt circle");
    w.ClassRef(1);
    WriteRecord(w, Kind::Point, PointBlock(2.5), "P1", 1, 1, 'M');
    return w.Bytes();
}

// Two tabs: "Holes" as above, "Slots" with entries "Web" (two points) and "Web" again.
std::vector<LibraryTab> TwoTabs()
{
    std::vector<LibraryTab> tabs = OneTab();
    tabs.push_back(LibraryTab{"Slots", {}});
    // Both entries are called "Web" but have different times, which lets the tests tell the first
    // from the second when they select by label or compare a link.
    tabs[1].entries.push_back(Entry("Web", 100, Points({1, -1})));
    tabs[1].entries.push_back(Entry("Web", 200, Points({7})));
    return tabs;
}

std::vector<std::uint8_t> TwoTabsBytes()
{
    ByteWriter w;
    // Nine elements: two tab starts, three entry headers and four points.
    w.U16(9).NewClass(3, "ent_tp");
    WriteRecord(w, Kind::ProgramStep, StepBlock(500, "Holes", 0), "");
    w.ClassRef(1);
    WriteRecord(w, Kind::ProgramStep, StepBlock(501, "Bolt circle", 1.7e9), "Bolt circle");
    w.ClassRef(1);
    WriteRecord(w, Kind::Point, PointBlock(2.5), "P1", 1, 1, 'M');
    w.ClassRef(1);
    WriteRecord(w, Kind::ProgramStep, StepBlock(500, "Slots", 0), "");
    w.ClassRef(1);
    WriteRecord(w, Kind::ProgramStep, StepBlock(501, "Web", 100), "Web");
    w.ClassRef(1);
    WriteRecord(w, Kind::Point, PointBlock(1), "P1", 1, 1, 'M');
    w.ClassRef(1);
    WriteRecord(w, Kind::Point, PointBlock(-1), "P2", 2, 2, 'M');
    w.ClassRef(1);
    WriteRecord(w, Kind::ProgramStep, StepBlock(501, "Web", 200), "Web");
    w.ClassRef(1);
    WriteRecord(w, Kind::Point, PointBlock(7), "P1", 1, 1, 'M');
    return w.Bytes();
}

void ExpectSameTabs(const std::vector<LibraryTab>& expected, const std::vector<LibraryTab>& actual)
{
    // A size mismatch ends this helper here, before the loops could index past the shorter vector.
    // The calling test itself goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t t = 0; t < expected.size(); ++t) {
        SCOPED_TRACE(expected[t].caption);
        EXPECT_EQ(expected[t].caption, actual[t].caption);
        ASSERT_EQ(expected[t].entries.size(), actual[t].entries.size());
        for (std::size_t e = 0; e < expected[t].entries.size(); ++e) {
            const LibraryRecords& a = expected[t].entries[e];
            const LibraryRecords& b = actual[t].entries[e];
            // Equal sizes also make b[0] valid, since each expected entry has at least its header.
            ASSERT_EQ(a.size(), b.size());
            EXPECT_EQ(LibraryStepId(*b[0]), kEntryHeaderStep);
            EXPECT_EQ(GetStepText(*a[0]), GetStepText(*b[0]));
            EXPECT_EQ(a[0]->m_label, b[0]->m_label);
            EXPECT_EQ(GetCreationTime(*a[0]), GetCreationTime(*b[0]));
            for (std::size_t r = 1; r < a.size(); ++r) {
                EXPECT_EQ(a[r]->m_kind, b[r]->m_kind);
                EXPECT_EQ(a[r]->m_label, b[r]->m_label);
                EXPECT_EQ(a[r]->m_featureNumber, b[r]->m_featureNumber);
                EXPECT_EQ(a[r]->m_uniqueId, b[r]->m_uniqueId);
                EXPECT_EQ(a[r]->m_creationCode, b[r]->m_creationCode);
                // Compares the full 272 bytes even for a point, whose block in the file has 88.
                // The rest must therefore equal what a new record holds.
                EXPECT_EQ(0, std::memcmp(a[r]->m_geometry.bytes, b[r]->m_geometry.bytes, 272));
            }
        }
    }
}

// Passes only if reading throws a CArchiveException with a message. An exception of another type
// is not caught here and fails the test.
void ExpectRefused(const std::vector<std::uint8_t>& bytes)
{
    try {
        const LibraryRecords records = ReadLibraryRecords(bytes);
        ADD_FAILURE() << "read " << records.size() << " records";
    } catch (const CArchiveException& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
}

} // namespace

// The expected bytes do not come from the writer, so a mistake shared by writing and reading
// cannot cancel itself out.
TEST(LibraryFileTest, OneTabIsWrittenByteForByte)
{
    EXPECT_EQ(WriteLibraryBytes(OneTab()), OneTabBytes());
}

TEST(LibraryFileTest, TwoTabsAreWrittenByteForByte)
{
    EXPECT_EQ(WriteLibraryBytes(TwoTabs()), TwoTabsBytes());
}

TEST(LibraryFileTest, GoldenBytesReadBackFieldForField)
{
    struct Case { const char* name; std::vector<LibraryTab> tabs; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {{"one tab", OneTab(), OneTabBytes()}, {"two tabs", TwoTabs(), TwoTabsBytes()}};
    // Bound by reference because the tabs hold unique_ptr records and cannot be copied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameTabs(c.tabs, GroupLibrary(ReadLibraryRecords(c.bytes)));
    }
}

TEST(LibraryFileTest, NoTabsWriteAnEmptyListThatReadsAsNoTab)
{
    const std::vector<std::uint8_t> bytes = WriteLibraryBytes({});
    // An empty list is just its 16-bit count of zero.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_TRUE(GroupLibrary(ReadLibraryRecords(bytes)).empty());
}

// The caption of 100 characters comes back with 78. The name of 120 comes back with 79 as text but
// whole as label. The time 5 shows that writing the long text did not disturb it.
TEST(LibraryFileTest, LongCaptionAndNameAreCutInTheTextButNotInTheLabel)
{
    const std::string longName(120, 'n');
    std::vector<LibraryTab> tabs(1);
    tabs[0].caption = std::string(100, 'c');
    tabs[0].entries.push_back(Entry(longName, 5, {}));
    const std::vector<LibraryTab> back = GroupLibrary(ReadLibraryRecords(WriteLibraryBytes(tabs)));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].caption, std::string(78, 'c'));
    EXPECT_EQ(GetStepText(*back[0].entries[0][0]), std::string(79, 'n'));
    EXPECT_EQ(back[0].entries[0][0]->m_label, longName);
    EXPECT_EQ(GetCreationTime(*back[0].entries[0][0]), 5.0);
}

// Groups records built in memory, without going through bytes. Points 1 to 3 and the orphan header
// vanish; the one entry left holds its header and point 4.
TEST(LibraryFileTest, RecordsBeforeATabOrAnEntryAreDropped)
{
    LibraryRecords records;
    records.push_back(Point(1, 1, 0));                    // before any tab
    records.push_back(MakeEntryHeader("orphan", 1));      // entry before any tab
    records.push_back(Point(2, 2, 0));
    records.push_back(MakeTabStart("T"));
    records.push_back(Point(3, 3, 0));                    // before the tab's first entry
    records.push_back(MakeEntryHeader("kept", 2));
    records.push_back(Point(4, 4, 0));
    const std::vector<LibraryTab> tabs = GroupLibrary(std::move(records));
    ASSERT_EQ(tabs.size(), 1u);
    ASSERT_EQ(tabs[0].entries.size(), 1u);
    ASSERT_EQ(tabs[0].entries[0].size(), 2u);
    EXPECT_EQ(tabs[0].entries[0][1]->m_featureNumber, 4);
}

TEST(LibraryFileTest, SelectingAnEntryReturnsEveryEntryOfThatLabel)
{
    const LibraryRecords chosen = SelectLibraryEntry(ReadLibraryRecords(TwoTabsBytes()), "Web");
    // The first "Web" gives a header and two points, the second a header and one point, so the
    // headers stand at 0 and 3.
    ASSERT_EQ(chosen.size(), 5u);
    EXPECT_EQ(GetCreationTime(*chosen[0]), 100.0);
    EXPECT_EQ(GetCreationTime(*chosen[3]), 200.0);
    EXPECT_TRUE(SelectLibraryEntry(ReadLibraryRecords(TwoTabsBytes()), "web").empty()) << "labels match exactly";
}

TEST(LibraryFileTest, LinkComparisonUsesTheFirstHeaderOfTheLabel)
{
    const LibraryRecords records = ReadLibraryRecords(TwoTabsBytes());
    struct Case { const char* name; std::string label; double time; int expected; };
    // The second case expects -1 although a "Web" with time 200 exists, because the first "Web",
    // with time 100, decides. The last case finds no such label, so its time does not matter.
    const Case cases[] = {{"same time", "Web", 100, 1}, {"second entry's time", "Web", 200, -1},
                          {"changed", "Bolt circle", 1.7e9 + 1, -1}, {"unknown label", "Gone", 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp link;
        link.m_kind = Kind::ProgramStep;
        link.m_geometry.step.subId = kLinkStartStep;
        link.m_label = c.label;
        SetCreationTime(link, c.time);
        EXPECT_EQ(CompareLinkedRecords(records, link), c.expected);
    }
}

TEST(LibraryFileTest, TruncatedFilesAreRefusedAtEveryLength)
{
    const std::vector<std::uint8_t> bytes = TwoTabsBytes();
    // Runs from no bytes at all to one byte short of the whole file. A cut exactly between two
    // records is refused too, since the count still promises nine.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        ExpectRefused(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    }
}

TEST(LibraryFileTest, DamagedStructureIsRefused)
{
    const std::vector<std::uint8_t> good = OneTabBytes();
    // Writes the same beginning as OneTabBytes, so its size is the offset at which the second
    // record's class reference starts.
    ByteWriter head;
    head.U16(3).NewClass(3, "ent_tp");
    WriteRecord(head, Kind::ProgramStep, StepBlock(500, "Holes", 0), "");
    const std::size_t second = head.Size(); // the second record's class reference
    // The damage functions capture nothing, so they convert to plain function pointers. Those that
    // need the second record's position get it as the second argument.
    struct Case { const char* name; void (*damage)(std::vector<std::uint8_t>&, std::size_t); };
    // The fixed offsets follow from the head of the file: count at 0, class tag at 2, name at 8,
    // first record at 14. For example, the count goes from 3 to 7, the name's "e" becomes "E", and
    // the kind 1024 becomes 1032.
    const Case cases[] = {
        {"count above the records", [](auto& b, std::size_t) { b[0] ^= 0x04; }},
        {"class tag", [](auto& b, std::size_t) { b[2] ^= 0x01; }},
        {"unknown class name", [](auto& b, std::size_t) { b[8] ^= 0x20; }},
        {"reference to an object, not a class", [](auto& b, std::size_t at) { b[at] ^= 0x02; }},
        {"absent element", [](auto& b, std::size_t at) { b[at] = 0; b[at + 1] = 0; }},
        {"kind of the first record", [](auto& b, std::size_t) { b[14] ^= 0x08; }},
        {"trailing byte", [](auto& b, std::size_t) { b.push_back(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy, so exactly one fault is tested at a time.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes, second);
        ExpectRefused(bytes);
    }
}

// The tab starts are not kept by grouping but made anew from the captions, so equal bytes also
// show that the caption is all these tab starts carry.
TEST(LibraryFileTest, EveryRoundTripOfAnEntryKeepsItsBytes)
{
    const std::vector<std::uint8_t> bytes = TwoTabsBytes();
    EXPECT_EQ(WriteLibraryBytes(GroupLibrary(ReadLibraryRecords(bytes))), bytes);
}
