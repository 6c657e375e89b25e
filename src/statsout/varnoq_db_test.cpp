// The statistics database file: golden bytes written by hand from the layout rules, every
// header schema, newer schemas, damaged files, and the holder's file handling.
#include "statsout/varnoq_db.h"

#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "support/byte_writer.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ByteWriter;
using Bytes = std::vector<std::uint8_t>;

// Owns the headers that a parse appends or a test adds. A CObList holds bare pointers and does not
// delete what they point to, so without this destructor each test would leak its records. At does
// no range check, so i must be below the list's count, and its cast relies on the list holding
// headers and nothing else.
struct HeaderList {
    CObList list;
    ~HeaderList()
    {
        // Each header leaves the list before it is deleted, so the list never holds a pointer to a
        // freed record.
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    CVarnoqObject& At(int i) const { return *static_cast<CVarnoqObject*>(list.GetAt(list.FindIndex(i))); }
};

// The header fields 1 to 16 of the example header, as the layout lists them.
ByteWriter& ExampleHeaderStart(ByteWriter& w, const std::string& name)
{
    // These fields take nine doubles (72 bytes), then 4 + 4 + 1 + 4 bytes of integers and code,
    // then three texts with a length prefix each. With the 8-character name "CIR1 DIA" that is 72
    // + 13 + 1 + 1 + 9 = 96 bytes, a figure the offsets in later tests are built on.
    w.F64(1.0).F64(0.005).F64(-0.005);           // nominal, plus, minus
    w.F64(5.0).F64(0.0).F64(4.0).F64(1.0);       // limit pair 1, manual control limits
    w.F64(3.0).F64(2.0);                         // limit pair 3
    w.I32(5).I32(2).U8('2').I32(12);             // lookback, size, code, feature id
    w.Text("").Text("").Text(name);              // texts A and B, name
    return w;
}

// A stamp is the status first and the day number second, 4 + 8 = 12 bytes. The day number counts
// days, with the time as the fraction: 46000.5 is noon of 12/09/2025.
ByteWriter& Stamp(ByteWriter& w, double date, std::int32_t status = 0)
{
    return w.I32(status).F64(date);
}

// One measurement's fields, schema 1 when runIndex is given.
ByteWriter& MeasurementFields(ByteWriter& w, double value, double date, std::int32_t runIndex, bool schema1 = true)
{
    // With empty texts a schema 1 record is 4 + 8 + 1 + 12 + 5 + 4 = 34 bytes. The five texts
    // after the stamp are one length byte each, and schema 0 ends there, 30 bytes in all, without
    // a run index.
    w.I32(0).F64(value).Text("");
    Stamp(w, date);
    w.Text("").Text("").Text("").Text("").Text("");
    if (schema1)
        w.I32(runIndex);
    return w;
}

// The example database: one header "CIR1 DIA" with one measurement, no links.
Bytes ExampleDatabase()
{
    ByteWriter w;
    // The file opens with a 16-bit header count. The first object of a class carries a class
    // record (marker, schema, name length, name), which for CVarnoqObject makes 2 + 2 + 2 + 13 =
    // 19 bytes. Class and object each take the next index in the archive's table, and later
    // references count on that.
    w.U16(1).NewClass(6, "CVarnoqObject");
    ExampleHeaderStart(w, "CIR1 DIA");
    Stamp(w, 46000.4375).I32(0);                 // created, not-captured mark
    // The list is itself an archived object: 13 bytes of class record, then a 16-bit element
    // count. The measurement's own class record follows inside it, 17 bytes for CVarnoqData.
    w.NewClass(0, "CObList").U16(1);             // measurement list with one element
    w.NewClass(1, "CVarnoqData");
    MeasurementFields(w, 1.0012, 46000.5, 1);
    // The link list is present as a two-byte null tag even when there is none, at offsets 199 and
    // 200 here. The reader needs it to know that the three dates come next.
    w.Null();                                    // no link list
    Stamp(w, 0);                                 // dates 1 to 3
    Stamp(w, 0);
    Stamp(w, 0);
    w.U32(0x84);                                 // manual limits off, histogram and X-bar (R) chosen
    return w.Bytes();
}

// Builds in memory what ExampleDatabase writes by hand. The limit pairs and the manual control
// limits are not set here although the golden bytes hold 5, 0, 4, 1, 3 and 2 for them, so these
// must be the values a new CVarnoqObject starts with. Changing those defaults breaks the golden
// comparison.
void FillExampleHeader(CVarnoqObject& h)
{
    h.m_nominal = 1.0;
    h.m_plusTol = 0.005;
    h.m_minusTol = -0.005;
    h.m_lookback = 5;
    h.m_subgroupSize = 2;
    h.m_characteristic = '2';
    h.m_featureId = 12;
    h.m_name = "CIR1 DIA";
    h.m_created = COleDateTime(46000.4375);
    h.m_flags.m_flags = 0x84;
    // The arguments are value, comment, not-included mark, time, operator, serial number, three
    // fixtures and run index. The texts sit side by side with the same type, so a swap would
    // compile; the round trip test below fills most of them to tell them apart.
    h.AddMeasurement(1.0012, "", 0, COleDateTime(46000.5), "", "", "", "", "", 1);
}

TEST(VarnoqDbTest, ExampleDatabaseIsTheGoldenBytes)
{
    const Bytes golden = ExampleDatabase();
    // 2 (count) + 19 (class record) + 96 (fields) + 16 (creation stamp and mark) + 15 (list) + 17
    // + 34 (measurement) + 2 (null link list) + 36 (three dates) + 4 (flags) = 241. Checking the
    // size first makes a slip in the hand-written layout show up as such, not as a fault of the
    // writer.
    ASSERT_EQ(golden.size(), 241u);

    HeaderList headers;
    auto* header = new CVarnoqObject;
    // From here the list owns the header, so it is freed at the end of the test whatever the
    // comparison says.
    headers.list.AddTail(header);
    FillExampleHeader(*header);
    EXPECT_EQ(StoreVarnoqDatabase(&headers.list), golden);
}

TEST(VarnoqDbTest, ExampleDatabaseReadsFieldForField)
{
    HeaderList headers;
    ASSERT_TRUE(ParseVarnoqDatabase(ExampleDatabase(), headers.list).ok());
    ASSERT_EQ(headers.list.GetCount(), 1);
    const CVarnoqObject& h = headers.At(0);
    EXPECT_EQ(h.m_nominal, 1.0);
    EXPECT_EQ(h.m_plusTol, 0.005);
    EXPECT_EQ(h.m_minusTol, -0.005);
    EXPECT_EQ(h.m_limit1Upper, 5.0);
    EXPECT_EQ(h.m_manualUcl, 4.0);
    EXPECT_EQ(h.m_manualLcl, 1.0);
    EXPECT_EQ(h.m_limit3Lower, 2.0);
    EXPECT_EQ(h.m_lookback, 5);
    EXPECT_EQ(h.m_subgroupSize, 2);
    EXPECT_EQ(h.m_characteristic, '2');
    EXPECT_EQ(h.m_featureId, 12);
    EXPECT_EQ(h.GetName(), "CIR1 DIA");
    EXPECT_EQ(h.m_created, COleDateTime(46000.4375));
    EXPECT_EQ(h.m_flags.m_flags, 0x84u);
    // The null tag reads back as no list at all, not as an empty one.
    EXPECT_EQ(h.m_paths, nullptr);
    ASSERT_EQ(h.GetCount(), 1);
    // Measurements are counted from 0, while the path links used further down are counted from 1.
    const CVarnoqData& d = *h.GetMeasurement(0);
    EXPECT_EQ(d.m_value, 1.0012);
    EXPECT_EQ(d.m_timeStamp, COleDateTime(46000.5));
    EXPECT_EQ(d.m_runIndex, 1);
    EXPECT_EQ(d.FormatTimeStamp(), "12/09/2025, 12:00:00");
}

// Builds one file per header schema from the same pieces and checks that a field is read when its
// schema has it and left at its default otherwise. A wrong assumption about one optional piece
// shifts all that follows, so the fields near the end also prove that the earlier ones were
// consumed with the right length.
TEST(VarnoqDbTest, ReadsEveryHeaderSchemaWithItsFields)
{
    struct Case {
        const char* name;
        std::uint16_t schema;
        bool hasCreated, hasMark, hasOldWord, hasPaths, hasDates, hasFlags;
    };
    // The columns are not simply cumulative: the old word exists in schema 3 alone and gives way
    // to the 32-bit flags in schema 4, the three dates arrive with schema 5, and the link list
    // with schema 6, where it is stored ahead of the dates.
    const Case cases[] = {
        {"schema 0: fields 1-16 and the measurements", 0, false, false, false, false, false, false},
        {"schema 1: adds the creation stamp", 1, true, false, false, false, false, false},
        {"schema 2: adds the not-captured mark", 2, true, true, false, false, false, false},
        {"schema 3: an old flag word follows the measurements", 3, true, true, true, false, false, false},
        {"schema 4: the flag word", 4, true, true, false, false, false, true},
        {"schema 5: dates and flags, no links", 5, true, true, false, false, true, true},
        {"schema 6: everything", 6, true, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter w;
        w.U16(1).NewClass(c.schema, "CVarnoqObject");
        ExampleHeaderStart(w, "H");
        if (c.hasCreated)
            Stamp(w, 45000.25);
        if (c.hasMark)
            w.I32(1);
        // The measurements are written as schema 0 under each header schema, which shows that the
        // two schema numbers are independent of each other.
        w.NewClass(0, "CObList").U16(2).NewClass(0, "CVarnoqData");
        MeasurementFields(w, 2.5, 45001.0, 0, false);
        // The second object of a class has no class record, just a reference to the table index of
        // its class. The count includes objects as well as classes, which is why CVarnoqData is 5
        // and not 3.
        w.ClassRef(5); // CVarnoqObject 1, header 2, CObList 3, list 4, CVarnoqData 5
        MeasurementFields(w, 2.75, 45002.0, 0, false);
        // The reader has to take these two bytes off the stream but not keep them: for schema 3
        // the flags are expected to be 0 below. A reader that skipped this step would report two
        // bytes left after the last header.
        if (c.hasOldWord)
            w.U16(0xBEEF);
        if (c.hasPaths) {
            // Reference 3 is CObList, already in the table from the measurement list, so the link
            // list needs no second class record. CVarnoqPaths appears for the first time and does
            // need one. Its fields are the newest-only mark, the path and the stamp of the last
            // take.
            w.ClassRef(3).U16(1).NewClass(0, "CVarnoqPaths").I32(1).Text("/data/b.VNQ");
            Stamp(w, 45003.0);
        }
        // Three different dates let the check on m_date2 notice if the reader mixed up their
        // order.
        if (c.hasDates) {
            Stamp(w, 1.5);
            Stamp(w, 2.5);
            Stamp(w, 3.5);
        }
        if (c.hasFlags)
            w.U32(0xFFFF0001u);

        HeaderList headers;
        const Bytes bytes = w.Bytes();
        const VarnoqResult result = ParseVarnoqDatabase(bytes, headers.list);
        ASSERT_TRUE(result.ok()) << result.error;
        const CVarnoqObject& h = headers.At(0);
        // The name is the last of the sixteen common fields, so reading it correctly shows that
        // the fields before it had the expected widths.
        EXPECT_EQ(h.GetName(), "H");
        EXPECT_EQ(h.m_nominal, 1.0);
        ASSERT_EQ(h.GetCount(), 2);
        EXPECT_EQ(h.GetMeasurement(1)->m_value, 2.75);
        EXPECT_EQ(h.GetMeasurement(1)->m_runIndex, 0) << "schema 0 measurements keep run index 0";
        // Without a stored stamp the creation time comes from the clock. The check compares with
        // 46000, which is 12/09/2025, so it needs a machine whose clock is later than that day.
        if (c.hasCreated)
            EXPECT_EQ(h.m_created, COleDateTime(45000.25));
        else
            EXPECT_GT(h.m_created.m_dt, 46000.0) << "a schema 0 header is created now";
        EXPECT_EQ(h.m_notCaptured, c.hasMark ? 1 : 0);
        EXPECT_EQ(h.GetPathCount(), c.hasPaths ? 1 : 0);
        if (c.hasPaths) {
            EXPECT_EQ(h.GetPathLink(1)->m_path, "/data/b.VNQ");
            EXPECT_EQ(h.GetPathLink(1)->m_newestOnly, 1);
            EXPECT_EQ(h.GetPathLink(1)->m_lastTaken, COleDateTime(45003.0));
        }
        EXPECT_EQ(h.m_date2, c.hasDates ? COleDateTime(2.5) : COleDateTime());
        EXPECT_EQ(h.m_flags.m_flags, c.hasFlags ? 0xFFFF0001u : 0u) << "unnamed bits are kept as read";
    }
}
// Each input stops soon after the schema number that must be refused. The expected text therefore
// also shows that the schema is checked as soon as it is read: a reader that went on would
// complain about missing input instead.
TEST(VarnoqDbTest, RefusesNewerSchemasWithAMessage)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* expected;
    };
    // Schema 7 is one above the newest header schema, 6, and schema 2 in the next case is one
    // above the newest measurement schema, 1. When a schema is added to the program, these numbers
    // have to move up with it.
    ByteWriter header7;
    header7.U16(1).NewClass(7, "CVarnoqObject");
    ExampleHeaderStart(header7, "H");
    ByteWriter data2;
    data2.U16(1).NewClass(6, "CVarnoqObject");
    ExampleHeaderStart(data2, "H");
    Stamp(data2, 1).I32(0).NewClass(0, "CObList").U16(1).NewClass(2, "CVarnoqData");
    MeasurementFields(data2, 1, 1, 1);
    ByteWriter list1;
    list1.U16(1).NewClass(6, "CVarnoqObject");
    ExampleHeaderStart(list1, "H");
    Stamp(list1, 1).I32(0).NewClass(1, "CObList").U16(0);
    const Case cases[] = {
        {"header schema 7", header7.Bytes(), "header schema 7 is newer"},
        {"measurement schema 2", data2.Bytes(), "measurement schema 2 is newer"},
        {"list schema 1", list1.Bytes(), "CObList has schema 0, the file holds 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderList headers;
        const VarnoqResult result = ParseVarnoqDatabase(c.bytes, headers.list);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        // A refused file hands over nothing, not even a header whose own fields were read
        // completely before the fault, as in the second and third case.
        EXPECT_TRUE(headers.list.IsEmpty());
    }
}

// The CVarnoqPaths record inside the measurement list is complete and well formed, so its class is
// the sole reason to refuse it. Accepting it would put an object of another type where the code
// expects measurements. The message counts measurements from 1.
TEST(VarnoqDbTest, RefusesRecordsOfTheWrongClassInALoadedList)
{
    ByteWriter w;
    w.U16(1).NewClass(6, "CVarnoqObject");
    ExampleHeaderStart(w, "H");
    Stamp(w, 1).I32(0).NewClass(0, "CObList").U16(1).NewClass(0, "CVarnoqPaths").I32(0).Text("x");
    Stamp(w, 0);
    HeaderList headers;
    const VarnoqResult result = ParseVarnoqDatabase(w.Bytes(), headers.list);
    EXPECT_NE(result.error.find("measurement 1 is CVarnoqPaths"), std::string::npos) << result.error;

    // The same rule at the top level: a valid, empty CObList stands where a header belongs.
    ByteWriter top;
    top.U16(1).NewClass(0, "CObList").U16(0);
    EXPECT_NE(ParseVarnoqDatabase(top.Bytes(), headers.list).error.find("not a header"), std::string::npos);
    EXPECT_TRUE(headers.list.IsEmpty());
}

// Runs the reader over damaged forms of the 241 golden bytes: the prefixes from 0 to 240 bytes,
// one byte too many, and 241 * 8 = 1928 images with one flipped bit. Leaks and bad memory accesses
// do not fail an expectation by themselves, so this test says most when it runs under a memory
// checker.
TEST(VarnoqDbTest, RefusesEveryTruncationAndSurvivesEveryBitFlip)
{
    const Bytes golden = ExampleDatabase();
    // No shorter prefix is a valid database, because the count promises one header and the last
    // field, the flag word, ends exactly at byte 241. Prefixes of 0 and 1 bytes do not even hold
    // the count.
    for (std::size_t n = 0; n < golden.size(); ++n) {
        HeaderList headers;
        const Bytes cut(golden.begin(), golden.begin() + static_cast<long>(n));
        EXPECT_FALSE(ParseVarnoqDatabase(cut, headers.list).ok()) << "cut to " << n << " bytes";
        EXPECT_TRUE(headers.list.IsEmpty());
    }
    HeaderList extra;
    Bytes longer = golden;
    longer.push_back(0);
    EXPECT_NE(ParseVarnoqDatabase(longer, extra.list).error.find("1 bytes follow the last header"), std::string::npos);

    // A flipped bit gives an error or some header list; never a crash or a leak.
    int refused = 0;
    // Either outcome is allowed. Flipping the lowest bit of byte 0 turns the count from 1 to 0,
    // which leaves 239 bytes over and is refused. Flipping bit 6 of the nominal's top byte turns
    // 1.0 into infinity, which is accepted, since values that are not finite are noted and not
    // refused.
    for (std::size_t i = 0; i < golden.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes flipped = golden;
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            HeaderList headers;
            const VarnoqResult result = ParseVarnoqDatabase(flipped, headers.list);
            if (!result.ok()) {
                ++refused;
                EXPECT_TRUE(headers.list.IsEmpty());
                // A refusal has to tell where in the file the reader stopped, whatever kind of
                // damage it met.
                EXPECT_NE(result.error.find("at byte"), std::string::npos) << result.error;
            }
        }
    }
    // Guards the loop itself: if no flip were refused, the checks inside the branch would never
    // have run.
    EXPECT_GT(refused, 0);
}

// Read in pieces as a file is read: a file cut while it is read is refused at the cut, and
// a read error reaches the caller; neither hands over a header.
TEST(VarnoqDbTest, DatabaseReadInPiecesRefusesACutAndPassesAReadError)
{
    const Bytes golden = ExampleDatabase();
    // The first `given` bytes, three a call; then the end, or a read error.
    auto source = [&golden](std::size_t given, bool fail) {
        // The position is shared through a pointer because the function object may be copied on
        // its way into the archive. A plain captured counter would give each copy its own
        // position, and one could start again from the first byte.
        auto at = std::make_shared<std::size_t>(0);
        return [&golden, given, fail, at](std::uint8_t* buffer, std::size_t size) -> std::size_t {
            // The error comes after the given bytes were all delivered, so the parser is in the
            // middle of its work when it is thrown. With `given` at 0 the first call throws.
            if (*at >= given && fail)
                throw CFileException(CFileException::hardIO, "db.VNQ", EIO, "cannot read db.VNQ");
            // Three bytes a call is fewer than most fields need: an eight-byte double is spread
            // over at least three calls. At the end the difference becomes 0, and returning 0
            // bytes is how the source reports the end.
            const std::size_t n = std::min({size, std::size_t{3}, given - *at});
            std::memcpy(buffer, golden.data() + *at, n);
            *at += n;
            return n;
        };
    };
    {
        // This run goes first to show that reading in pieces gives the same result as reading at
        // once. Otherwise the refusals below could come from the piecewise source and not from the
        // cut.
        CArchive whole(golden.size(), source(golden.size(), false), 16);
        HeaderList headers;
        ASSERT_TRUE(ParseVarnoqDatabase(whole, headers.list).ok());
        EXPECT_EQ(StoreVarnoqDatabase(&headers.list), golden);
    }
    // The archive is given the full 241 as its length in both runs while the source stops at n,
    // like a file that shrinks after its size was taken. The end is thus discovered in mid-read,
    // and the two runs tell a plain end (an error in the result) from a read failure (an exception
    // that passes through).
    for (std::size_t n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        HeaderList cutHeaders;
        CArchive cut(golden.size(), source(n, false), 16);
        const VarnoqResult result = ParseVarnoqDatabase(cut, cutHeaders.list);
        EXPECT_NE(result.error.find("the input ended"), std::string::npos) << result.error;
        EXPECT_TRUE(cutHeaders.list.IsEmpty());

        HeaderList failedHeaders;
        CArchive failing(golden.size(), source(n, true), 16);
        EXPECT_THROW((void)ParseVarnoqDatabase(failing, failedHeaders.list), CFileException);
        EXPECT_TRUE(failedHeaders.list.IsEmpty());
    }
}

// A text of up to 254 characters has a one-byte length. The value 255 in that byte marks a longer
// form, so a text of exactly 255 characters must already use it: FF, then the length as 16 bits,
// low byte first, FF 00.
TEST(VarnoqDbTest, TextLengthPrefixSwitchesAt255Characters)
{
    for (std::size_t length : {254u, 255u}) {
        SCOPED_TRACE(length);
        HeaderList headers;
        auto* h = new CVarnoqObject;
        h->m_name.assign(length, 'N');
        headers.list.AddTail(h);
        const Bytes bytes = StoreVarnoqDatabase(&headers.list);
        // Where the name's length prefix sits: count 2, class record 19, nine doubles 72, lookback
        // 4, size 4, code 1, feature id 4, and one byte for each of the two empty texts, 108 in
        // all. The offset does not depend on the name, which comes after it.
        constexpr std::size_t kNameOffset = 2 + 19 + 72 + 4 + 4 + 1 + 4 + 1 + 1;
        if (length == 254) {
            EXPECT_EQ(bytes[kNameOffset], 254);
        } else {
            EXPECT_EQ(bytes[kNameOffset], 0xFF);
            EXPECT_EQ(bytes[kNameOffset + 1], 255);
            EXPECT_EQ(bytes[kNameOffset + 2], 0);
        }
        // Reading back checks that the reader switches at the same length as the writer. If the
        // two disagreed by one, a name of 255 characters would throw off all that follows.
        HeaderList back;
        ASSERT_TRUE(ParseVarnoqDatabase(bytes, back.list).ok());
        EXPECT_EQ(back.At(0).GetName(), h->m_name);
    }
}

TEST(VarnoqDbTest, SecondMeasurementIsTaggedWithItsClassIndex)
{
    HeaderList headers;
    auto* h = new CVarnoqObject;
    h->m_name = "A";
    h->AddMeasurement(1, "", 0, COleDateTime(1.0), "", "", "", "", "", 1);
    h->AddMeasurement(2, "", 0, COleDateTime(2.0), "", "", "", "", "", 2);
    headers.list.AddTail(h);
    const Bytes bytes = StoreVarnoqDatabase(&headers.list);
    // count, header class and fields with a 1-character name, the list's class and count,
    // the first measurement with its class record (17 + 34 bytes).
    constexpr std::size_t kSecond = 2 + 19 + 112 - 8 + 1 + 13 + 2 + 17 + 34;
    // The tag is 0x8005, low byte first: the top bit says that a class reference follows instead
    // of a new class, and 5 is the table index of CVarnoqData after header class, header, list
    // class and list.
    EXPECT_EQ(bytes[kSecond], 0x05);
    EXPECT_EQ(bytes[kSecond + 1], 0x80);
}

// No list and an empty list give the same two zero bytes, so the file cannot tell them apart.
// Reading them back succeeds with no headers.
TEST(VarnoqDbTest, EmptyDatabaseIsOneZeroCount)
{
    EXPECT_EQ(StoreVarnoqDatabase(nullptr), (Bytes{0, 0}));
    CObList empty;
    EXPECT_EQ(StoreVarnoqDatabase(&empty), (Bytes{0, 0}));
    HeaderList headers;
    EXPECT_TRUE(ParseVarnoqDatabase(Bytes{0, 0}, headers.list).ok());
    EXPECT_TRUE(headers.list.IsEmpty());
}

// Saves through one holder and loads through another, so nothing can survive merely by staying in
// memory. The fields get unusual values: a null status beside a nonzero date, flag bits without a
// name, a negative run index, and an empty second fixture between two filled ones.
TEST(VarnoqDbTest, RoundTripKeepsEveryStoredField)
{
    CVarnoqDb db;
    auto* h = new CVarnoqObject;
    FillExampleHeader(*h);
    h->m_textA = "alpha";
    h->m_textB = "beta";
    h->m_notCaptured = 1;
    h->m_date3 = COleDateTime(7.25, COleDateTime::null);
    h->m_flags.m_flags = 0xDEADBEEF;
    CVarnoqData* d = h->AddMeasurement(-0.2, "C1, C2", 1, COleDateTime(46001.75), "Ann", "SN7", "F1", "", "F3", -4);
    h->AddPathLink("/spc/other.VNQ", 0)->m_lastTaken = COleDateTime(46002.0);
    db.AddHeader(h);
    // Two headers may share a name. Both are stored, and a lookup by name returns the one added
    // first, which is why the text "alpha" identifies it below.
    auto* same = new CVarnoqObject;
    same->m_name = "CIR1 DIA";
    db.AddHeader(same);

    const std::string dir = testsupport::MakeTempDir("varnoq_db");
    const std::string path = dir + "/round.VNQ";
    ASSERT_TRUE(db.Save(path).ok());
    CVarnoqDb back;
    ASSERT_TRUE(back.Load(path).ok());
    ASSERT_EQ(back.GetHeaderCount(), 2);
    EXPECT_EQ(back.FindHeader("CIR1 DIA")->m_textA, "alpha") << "the first of two equal names";
    const CVarnoqObject& b = *back.FindHeader("CIR1 DIA");
    EXPECT_EQ(b.m_textB, "beta");
    EXPECT_EQ(b.m_notCaptured, 1);
    // h and d are still valid here: a save leaves the holder's records in place, and db lives
    // until the end of the test.
    EXPECT_EQ(b.m_date3, h->m_date3);
    EXPECT_EQ(b.m_flags.m_flags, 0xDEADBEEFu);
    ASSERT_EQ(b.GetCount(), 2);
    const CVarnoqData& bd = *b.GetMeasurement(1);
    EXPECT_EQ(bd.m_value, d->m_value);
    EXPECT_EQ(bd.m_comment, "C1, C2");
    EXPECT_EQ(bd.m_notIncluded, 1);
    EXPECT_EQ(bd.m_timeStamp, d->m_timeStamp);
    EXPECT_EQ(bd.m_operator, "Ann");
    EXPECT_EQ(bd.m_serialNumber, "SN7");
    EXPECT_EQ(bd.m_fixture1, "F1");
    EXPECT_EQ(bd.m_fixture3, "F3");
    EXPECT_EQ(bd.m_runIndex, -4);
    ASSERT_EQ(b.GetPathCount(), 1);
    EXPECT_EQ(b.GetPathLink(1)->m_path, "/spc/other.VNQ");
    EXPECT_EQ(b.GetPathLink(1)->m_lastTaken, COleDateTime(46002.0));
    // Comparing bytes also covers what the field checks above leave out, such as the second
    // header.
    EXPECT_EQ(ReadFileBytes(path), StoreVarnoqDatabase(back.GetHeaders())) << "read and written again, byte for byte";
}

// Follows one holder through a load of a missing file, a failed load and a good one. A missing
// file counts as an empty database, so a program's first run needs no special case, and the list
// exists afterwards even though nothing was read.
TEST(VarnoqDbTest, MissingFileLoadsEmptyAndDamagedFileChangesNothing)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_db");
    CVarnoqDb db;
    ASSERT_TRUE(db.Load(dir + "/none.VNQ").ok());
    EXPECT_NE(db.GetHeaders(), nullptr);
    EXPECT_EQ(db.GetHeaderCount(), 0);

    auto* kept = new CVarnoqObject;
    kept->m_name = "kept";
    db.AddHeader(kept);
    Bytes damaged = ExampleDatabase();
    // At 200 bytes the cut falls inside the two-byte null tag of the link list. The header's
    // fields and its measurement have been read by then, so this is a failure with a nearly
    // complete record in hand.
    damaged.resize(200);
    WriteFileAtomically(dir + "/damaged.VNQ", damaged);
    const VarnoqResult result = db.Load(dir + "/damaged.VNQ");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("damaged.VNQ"), std::string::npos);
    ASSERT_EQ(db.GetHeaderCount(), 1) << "nothing appended, nothing removed";
    // The pointer itself is compared: the old header must still be the same object, since other
    // code may hold on to it.
    EXPECT_EQ(db.FindHeader("kept"), kept);

    WriteFileAtomically(dir + "/good.VNQ", ExampleDatabase());
    ASSERT_TRUE(db.Load(dir + "/good.VNQ").ok());
    EXPECT_EQ(db.GetHeaderCount(), 2) << "a load appends behind the headers there";
}

TEST(VarnoqDbTest, SaveThatCannotMakeItsFileKeepsTheOldFile)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_db");
    const std::string path = dir + "/kept.VNQ";
    WriteFileAtomically(path, ExampleDatabase());
    CVarnoqDb db;
    db.AddHeader(new CVarnoqObject);
    VarnoqResult result;
    {
        // The guard covers the save alone. The file is compared after the block, because reading
        // it back needs an open of its own.
        const testsupport::NoFileOpens noFiles;
        result = db.Save(path);
    }
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("unchanged"), std::string::npos) << result.error;
    EXPECT_EQ(ReadFileBytes(path), ExampleDatabase());
}

TEST(VarnoqDbTest, SaveBeyondTheFileSizeLimitKeepsTheOldFile)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_db");
    const std::string path = dir + "/kept.VNQ";
    WriteFileAtomically(path, ExampleDatabase());
    CVarnoqDb db;
    auto* h = new CVarnoqObject;
    h->m_name = "big";
    // 200 measurements of more than 34 bytes each come to about 7 KB, well past the limit of 1024
    // bytes set below, so the write breaks off part way.
    for (int i = 0; i < 200; ++i)
        h->AddMeasurement(i, "", 0, COleDateTime(1.0), "", "", "", "", "", i);
    db.AddHeader(h);

    // The default action of SIGXFSZ ends the process, so the signal has to be ignored before the
    // limit is lowered.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Just the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // but could not undo a lowered hard limit.
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const VarnoqResult result = db.Save(path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handling apply to the whole process. Both are put back before the
    // expectations, so that a failing one cannot leave later tests, or the test log, under a limit
    // of 1024 bytes.
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReadFileBytes(path), ExampleDatabase());
    // The list still holds "big" alone, so the failed save has not brought the old file's header
    // into it.
    EXPECT_EQ(db.GetHeaderCount(), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

// Copy takes the settings and dates but leaves out measurements, links and the not-captured mark,
// while CopyAll takes these as well. Both make their own records: source and copies are separate
// objects on the stack and each frees what it holds.
TEST(VarnoqObjectTest, CopyTakesTheHeaderFieldsButNotItsRecords)
{
    CVarnoqObject source;
    FillExampleHeader(source);
    source.m_notCaptured = 1;
    source.m_date1 = COleDateTime(3.0);
    source.AddPathLink("/x.VNQ", 1);
    CVarnoqObject copy;
    copy.Copy(source);
    EXPECT_EQ(copy.GetName(), "CIR1 DIA");
    EXPECT_EQ(copy.m_plusTol, 0.005);
    EXPECT_EQ(copy.m_flags.m_flags, 0x84u);
    EXPECT_EQ(copy.m_date1, COleDateTime(3.0));
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetPathCount(), 0);
    EXPECT_EQ(copy.m_notCaptured, 0);

    CVarnoqObject all;
    all.CopyAll(source);
    EXPECT_EQ(all.m_notCaptured, 1);
    EXPECT_EQ(all.m_created, source.m_created);
    EXPECT_EQ(all.GetCount(), 1);
    EXPECT_EQ(all.GetPathCount(), 1);
    // After the copy checks the source still has its one measurement to lose, which is what makes
    // this call a real test of copying onto itself.
    source.Copy(source);
    EXPECT_EQ(source.GetCount(), 1) << "copying onto itself does nothing";
}

// The four records are chosen so that the sort orders give different results. Value 4 carries run
// index -1, which makes it inactive for the date queries although sorting still includes it.
TEST(VarnoqObjectTest, SortsAndFindsMeasurements)
{
    CVarnoqObject h;
    h.AddMeasurement(1, "", 0, COleDateTime(3.0), "Bob", "", "", "", "", 3);
    h.AddMeasurement(2, "", 0, COleDateTime(1.0), "", "", "", "", "", 2);
    h.AddMeasurement(3, "", 0, COleDateTime(2.0), "", "", "", "", "", 1);
    h.AddMeasurement(4, "", 0, COleDateTime(0.5), "Al", "", "", "", "", -1);
    auto values = [&] {
        std::vector<double> v;
        for (int i = 0; i < h.GetCount(); ++i)
            v.push_back(h.GetMeasurement(i)->m_value);
        return v;
    };
    // The records without an operator come first as 3 (run 1) and 2 (run 2), followed by 4 (Al)
    // and 1 (Bob).
    h.SortMeasurements(32777);
    EXPECT_EQ(values(), (std::vector<double>{3, 2, 4, 1})) << "no operator first, by run index";
    // The expected order follows the times 0.5, 1.0, 2.0 and 3.0.
    h.SortMeasurements(32776);
    EXPECT_EQ(values(), (std::vector<double>{4, 2, 3, 1}));
    h.SortMeasurements(32814);
    EXPECT_EQ(values(), (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(h.GetLastRunIndex(), 3);
    EXPECT_EQ(h.GetLastDate(), COleDateTime(3.0));
    // The list now stands in the time order 0.5, 2.0, 1.0, 3.0. The answer 1.0 is neither the
    // first entry nor the first active one, so the earliest active date has to be searched for and
    // does not depend on the current sorting.
    EXPECT_EQ(h.GetFirstDate(), COleDateTime(1.0)) << "the negative run index is not active";

    // The probe is a separate object with the same contents, so finding the stored record shows
    // that the match goes by contents and not by address. After the removal no equal record is
    // left, and the second call returns false.
    CVarnoqData probe;
    probe.Copy(*h.GetMeasurement(2));
    EXPECT_EQ(h.FindMeasurement(probe), h.GetMeasurement(2));
    EXPECT_TRUE(h.RemoveMeasurement(probe));
    EXPECT_EQ(h.GetCount(), 3);
    EXPECT_FALSE(h.RemoveMeasurement(probe));
}

// The record has F1, an empty second fixture and F2 as its third. ANY accepts whatever is there
// and NONE accepts an empty fixture. In and-mode all three filters must accept, in or-mode one is
// enough.
TEST(VarnoqDataTest, MatchesFixtureFilters)
{
    CVarnoqData d;
    d.m_fixture1 = "F1";
    d.m_fixture3 = "F2";
    struct Case { const char* name; const char* f1; const char* f2; const char* f3; bool andMode; bool expected; };
    // In the fifth case NONE does not help, because the third fixture is F2 and not empty. In the
    // third case the second and third filter accept, but F9 against F1 is enough to refuse in
    // and-mode.
    const Case cases[] = {
        {"all ANY", "ANY", "ANY", "ANY", true, true},
        {"ANY, NONE, F2 in and-mode", "ANY", "NONE", "F2", true, true},
        {"a mismatch in and-mode", "F9", "NONE", "F2", true, false},
        {"one match in or-mode", "F9", "X", "F2", false, true},
        {"no match in or-mode", "F9", "X", "NONE", false, false},
        {"case matters", "f1", "ANY", "ANY", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d.MatchesFixtures(c.f1, c.f2, c.f3, c.andMode), c.expected);
    }
    // An empty fixture keeps its place between the separators, which gives the two spaces in a
    // row. With all three empty the text is empty, without brackets.
    EXPECT_EQ(d.GetFixtureText(), "[ F1 \\  \\ F2 ]");
    CVarnoqData none;
    EXPECT_EQ(none.GetFixtureText(), "");
}

// Two active measurements fall on the first day, one three days later. The inactive 9.0 on the
// first day would push the range to 9.2 if it were counted, so the results also show that negative
// run indices are left out.
TEST(VarnoqObjectTest, DayAndMovingStatistics)
{
    CVarnoqObject h;
    const COleDateTime day(2025, 12, 9, 0, 0, 0);
    h.AddMeasurement(0.0, "", 0, COleDateTime(day.m_dt + 0.25), "", "", "", "", "", 1);
    h.AddMeasurement(-0.2, "C1", 0, COleDateTime(day.m_dt + 0.5), "", "", "", "", "", 2);
    h.AddMeasurement(9.0, "", 0, COleDateTime(day.m_dt + 0.75), "", "", "", "", "", -1); // not active
    h.AddMeasurement(1.0, "", 0, COleDateTime(day.m_dt + 3.5), "", "", "", "", "", 3);
    EXPECT_NEAR(h.GetDayRange(day), 0.2, 1e-15) << "largest 0, smallest -0.2";
    EXPECT_NEAR(h.GetDayMean(day), -0.1, 1e-15);
    // A day without measurements gives -2000000 as its range, a value that no real range can have
    // as a range is not negative. The mean of such a day is 0, which can be a real mean, so the
    // range is the one that tells the two apart.
    EXPECT_EQ(h.GetDayRange(COleDateTime(day.m_dt + 1)), -2000000.0);
    EXPECT_EQ(h.GetDayMean(COleDateTime(day.m_dt + 1)), 0.0);
    // The first day counts as coded because one of its measurements has the comment "C1". The
    // measurement three days later has an empty comment.
    EXPECT_TRUE(h.HasCodedMeasurementOnDay(day));
    EXPECT_FALSE(h.HasCodedMeasurementOnDay(COleDateTime(day.m_dt + 3)));

    double mean = 0, range = 0;
    // The window is centred: 5 days around the first day reach from two days before to two days
    // after. The sums are divided by the window's 5 days and not by the days that have data, so
    // the mean is -0.1 / 5 = -0.02. Empty days add 0 to the range sum and not their -2000000.
    h.GetMovingStats(day, 5, mean, range);
    EXPECT_NEAR(mean, -0.1 / 5, 1e-15) << "only the centre day has measurements";
    EXPECT_NEAR(range, 0.2 / 5, 1e-15);
    // Three days around day 2 are days 1 to 3, and day 3 alone has a measurement, hence 1.0 / 3.
    h.GetMovingStats(COleDateTime(day.m_dt + 2), 3, mean, range);
    EXPECT_NEAR(mean, 1.0 / 3, 1e-15);
    h.GetMovingStats(COleDateTime(day.m_dt + 20), 3, mean, range);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(h.GetDateRangeText(), "12/09/2025 - 12/12/2025");
}

TEST(VarnoqDbTest, FindsHeadersByNameAndByFeatureAndCode)
{
    CVarnoqDb db;
    // Asked before any header exists, when the holder has no list yet: the lookup has to cope with
    // a null list.
    EXPECT_FALSE(db.HasFeatureTag(7, '6')); // no list yet
    auto* x = new CVarnoqObject;
    x->m_name = "3 X";
    x->m_featureId = 7;
    x->m_characteristic = '6';
    db.AddHeader(x);
    EXPECT_TRUE(db.HasFeature("3 X"));
    EXPECT_FALSE(db.HasFeature("3 x"));
    // Both parts have to match on the same header: the right feature with another code, or the
    // right code on another feature, is not a hit.
    EXPECT_TRUE(db.HasFeatureTag(7, '6'));
    EXPECT_FALSE(db.HasFeatureTag(7, '9'));
    EXPECT_FALSE(db.HasFeatureTag(8, '6'));
}

TEST(VarnoqDbTest, DatabaseOfAProgramSitsInTheStatisticsFolder)
{
    // The profile folder is set before the first WriteProfileString, so that the test's settings
    // go to a temporary folder.
    SetProfileFolder(testsupport::MakeTempDir("varnoq-path"));
    // The program's name, then a key of its whole path: twelve hex digits.
    struct Case { const char* name; const char* folder; const char* program; const char* expectedStart; };
    const Case cases[] = {{"folder with slash", "/data/spc/", "/parts/FLANGE.PDX", "/data/spc/FLANGE-"},
                          {"folder without slash", "/data/spc", "/parts/FLANGE.PDX", "/data/spc/FLANGE-"},
                          {"name with dots", "/data", "/parts/a.b.PDX", "/data/a.b-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", c.folder);
        const std::string path = StatisticsDatabasePath(c.program);
        const std::string start = c.expectedStart;
        // Takes the path apart by length. "/data/spc/FLANGE-" has 17 characters, so the whole path
        // must have 17 + 12 + 4 = 33, and the first character that is not a lower-case hex digit
        // must be the dot at index 29. The size is asserted first because the substr calls below
        // depend on it.
        ASSERT_EQ(path.size(), start.size() + 12 + 4) << path;
        EXPECT_EQ(path.substr(0, start.size()), start);
        EXPECT_EQ(path.find_first_not_of("0123456789abcdef", start.size()), start.size() + 12) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".VNQ");
    }
    EXPECT_EQ(StatisticsDatabasePath(""), "") << "untitled program";
    SetProfileFolder("");
}

// The key is formed from the whole path, so programs of one name in two folders get two files. The
// order of the calls matters towards the end, because the function remembers the last full path it
// was given for a name.
TEST(VarnoqDbTest, ProgramsOfOneNameInTwoFoldersKeepTwoDatabases)
{
    SetProfileFolder(testsupport::MakeTempDir("varnoq-path"));
    WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", "/data/spc");
    const std::string cell1 = StatisticsDatabasePath("/parts/cell1/FLANGE.PDX");
    EXPECT_NE(cell1, StatisticsDatabasePath("/parts/cell2/FLANGE.PDX"));
    EXPECT_EQ(cell1, StatisticsDatabasePath("/parts/cell1/FLANGE.PDX")) << "the same program keeps its database";
    // The "." and the "x/.." steps drop out before the key is formed, so different spellings of
    // one path lead to one database.
    EXPECT_EQ(cell1, StatisticsDatabasePath("/parts/cell1/./x/../FLANGE.PDX")) << "one file, one key";
    EXPECT_NE(cell1, StatisticsDatabasePath("/parts/cell1/FLANGE.PRG")) << "the extension is part of the path";
    (void)StatisticsDatabasePath("/parts/cell2/FLANGE.PDX");
    // The call just before is needed: without it the last full path seen for FLANGE.PDX would be
    // the one in cell1, and the bare name would lead there.
    EXPECT_EQ(StatisticsDatabasePath("FLANGE.PDX"), StatisticsDatabasePath("/parts/cell2/FLANGE.PDX"))
        << "the name alone is the program last seen with it";
    SetProfileFolder("");
}

} // namespace

// A value that is not a number (an older program's run wrote one) must not cost the whole
// history: the file opens, its headers and measurements read as stored, and the header is
// named so that it can be corrected or removed.
TEST(VarnoqDbTest, OpensValuesThatAreNotNumbersAndNamesTheirHeaders)
{
    struct Case {
        const char* name;
        double value, nominal, minusTol;
        const char* note; ///< empty: no note
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The odd value goes into the second measurement, hence "run index 2" in the notes; the first
    // one is a finite 2.0. When several fields of one header are not finite they share a single
    // note, as the fifth case shows.
    const Case cases[] = {
        {"a measurement that is NaN", nan, 1.0, -0.1, "\"12 X\": 1 measurement (run index 2)"},
        {"an infinite measurement", inf, 1.0, -0.1, "\"12 X\": 1 measurement (run index 2)"},
        {"a measurement of minus infinity", -inf, 1.0, -0.1, "\"12 X\": 1 measurement (run index 2)"},
        {"a nominal that is NaN", 1.0, nan, -0.1, "\"12 X\": its nominal"},
        {"a nominal and a tolerance", 1.0, inf, nan, "\"12 X\": its nominal, minus tolerance"},
        {"finite values", 1.0, 1.0, -0.1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::MakeTempDir("varnoq_nonfinite") + "/PART.VNQ";
        Bytes stored;
        {
            CVarnoqDb db;
            auto* h = new CVarnoqObject;
            h->m_name = "12 X";
            h->m_nominal = c.nominal;
            h->m_minusTol = c.minusTol;
            h->AddMeasurement(2.0, "", 0, COleDateTime(1.0), "", "", "", "", "", 1);
            h->AddMeasurement(c.value, "", 0, COleDateTime(1.0), "", "", "", "", "", 2);
            db.AddHeader(h);
            auto* other = new CVarnoqObject;
            other->m_name = "13 D";
            other->AddMeasurement(0.5, "", 0, COleDateTime(1.0), "", "", "", "", "", 1);
            db.AddHeader(other);
            // The image is kept for the comparison after the load. It is written to the file
            // directly, so the load below is the first time a holder deals with this path.
            stored = StoreVarnoqDatabase(db.GetHeaders());
        }
        WriteFileAtomically(path, stored);

        CVarnoqDb read;
        const VarnoqResult result = read.Load(path);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(read.GetHeaderCount(), 2) << "every header opens";
        EXPECT_EQ(read.FindHeader("12 X")->GetCount(), 2);
        EXPECT_EQ(read.FindHeader("13 D")->GetMeasurement(0)->m_value, 0.5);
        if (*c.note) {
            ASSERT_EQ(result.notes.size(), 1u);
            EXPECT_EQ(result.notes[0], c.note);
            const std::string message = VarnoqNotesMessage(path, result.notes);
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.note), std::string::npos) << message;
        } else {
            EXPECT_TRUE(result.notes.empty());
            EXPECT_EQ(VarnoqNotesMessage(path, result.notes), "");
        }
        // Opening the file must not alter the odd values: a NaN that was replaced or normalised on
        // the way would change the stored bytes.
        EXPECT_EQ(StoreVarnoqDatabase(read.GetHeaders()), stored) << "stored back byte for byte";

        // Corrected, the header is no longer named.
        read.FindHeader("12 X")->m_nominal = 1.0;
        read.FindHeader("12 X")->m_minusTol = -0.1;
        // Index 1 is the record with run index 2. All three fields are set in each case, whichever
        // of them was odd, so one correction serves the whole table.
        read.FindHeader("12 X")->GetMeasurement(1)->m_value = 2.5;
        ASSERT_TRUE(read.Save(path).ok());
        CVarnoqDb again;
        const VarnoqResult reread = again.Load(path);
        ASSERT_TRUE(reread.ok()) << reread.error;
        EXPECT_TRUE(reread.notes.empty());
    }
}

// Values that are not numbers do not make a load fail: LoadOrSave returns true in both rounds, and
// the message box is the only difference between them.
TEST(VarnoqDbTest, LoadOrSaveShowsWhatIsNotANumberAndOpensTheRest)
{
    const std::string path = testsupport::MakeTempDir("varnoq_nonfinite") + "/PART.VNQ";
    {
        CVarnoqDb db;
        auto* h = new CVarnoqObject;
        h->m_name = "2 X";
        h->m_plusTol = std::numeric_limits<double>::quiet_NaN();
        db.AddHeader(h);
        ASSERT_TRUE(db.Save(path).ok());
    }
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "shown");
        // The scripted driver is created before the load so that it is in place to record a
        // message box when one is shown.
        CScriptedDriver script;
        CVarnoqDb db;
        EXPECT_TRUE(db.LoadOrSave(false, quiet, path));
        EXPECT_EQ(db.GetHeaderCount(), 1);
        if (quiet) {
            EXPECT_TRUE(script.MessageBoxes().empty());
        } else {
            ASSERT_EQ(script.MessageBoxes().size(), 1u);
            EXPECT_NE(script.LastMessage().find("\"2 X\": its plus tolerance"), std::string::npos)
                << script.LastMessage();
        }
    }
}

// Two programs keep one database open and save it in turns: what each added survives.
TEST(VarnoqDbTest, TwoHoldersOfOneFileKeepEachOthersAdditions)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_db");
    const std::string path = dir + "/shared.VNQ";
    {
        CVarnoqDb first;
        auto* h = new CVarnoqObject;
        h->m_name = "BORE";
        h->AddMeasurement(1.0, "", 0, COleDateTime(1.0), "", "", "", "", "", 1);
        first.AddHeader(h);
        ASSERT_TRUE(first.Save(path).ok());
    }
    CVarnoqDb a, b;
    ASSERT_TRUE(a.Load(path).ok());
    ASSERT_TRUE(b.Load(path).ok());
    // The new headers have different names on the two sides, while BORE gets a new measurement
    // from each side with the same run index 2. The merge must not take these two for one record
    // because of that number.
    for (int i = 0; i < 300; ++i) {
        auto* ha = new CVarnoqObject;
        ha->m_name = "A" + std::to_string(i);
        a.AddHeader(ha);
        auto* hb = new CVarnoqObject;
        hb->m_name = "B" + std::to_string(i);
        b.AddHeader(hb);
    }
    a.FindHeader("BORE")->AddMeasurement(2.0, "", 0, COleDateTime(2.0), "", "SN-A", "", "", "", 2);
    b.FindHeader("BORE")->AddMeasurement(3.0, "", 0, COleDateTime(3.0), "", "SN-B", "", "", "", 2);
    ASSERT_TRUE(b.RemoveHeader("B0")); // its own removal stays a removal
    ASSERT_TRUE(a.Save(path).ok());
    ASSERT_TRUE(b.Save(path).ok());
    // BORE, the 300 headers of a, and the 299 of b that are left after B0 was removed: 600 in all.
    // The second save writes the merged list and also keeps it in memory.
    EXPECT_EQ(b.GetHeaderCount(), 1 + 300 + 299) << "the holder that saved second shows the merge";
    // a has not seen b's save yet. This third save must bring in b's 299 headers and its BORE
    // measurement and still store a's new measurement in A1, a header that b has written back
    // unchanged.
    a.FindHeader("A1")->AddMeasurement(4.0, "", 0, COleDateTime(4.0), "", "", "", "", "", 1);
    ASSERT_TRUE(a.Save(path).ok());

    CVarnoqDb check;
    ASSERT_TRUE(check.Load(path).ok());
    EXPECT_EQ(check.GetHeaderCount(), 1 + 300 + 299);
    EXPECT_NE(check.FindHeader("A299"), nullptr);
    EXPECT_NE(check.FindHeader("B299"), nullptr);
    EXPECT_EQ(check.FindHeader("B0"), nullptr);
    EXPECT_EQ(check.FindHeader("BORE")->GetCount(), 3) << "both new measurements of the shared header";
    EXPECT_EQ(check.FindHeader("A1")->GetCount(), 1);
}

// What a holder removed of what it loaded stays removed when another program saved the
// file meanwhile; what the other one added comes in.
TEST(VarnoqDbTest, WhatAHolderRemovedStaysRemovedWhenAnotherSavedMeanwhile)
{
    const std::string path = testsupport::MakeTempDir("varnoq_db") + "/removed.VNQ";
    {
        CVarnoqDb first;
        for (const char* name : {"BORE", "OLD"}) {
            auto* h = new CVarnoqObject;
            h->m_name = name;
            // Records that differ in one field each, the last one only in its third fixture.
            h->AddMeasurement(1.0, "", 0, COleDateTime(1.0), "Ann", "", "", "", "", 1);
            // Compared with the first record, this one differs in its comment, the next in its run
            // index and the last in its third fixture. A merge that ignored one of these fields
            // when recognising a measurement could not tell the removed records from the kept
            // ones.
            h->AddMeasurement(1.0, "C", 0, COleDateTime(1.0), "Ann", "", "", "", "", 1);
            h->AddMeasurement(1.0, "", 0, COleDateTime(1.0), "Ann", "", "", "", "", 2);
            h->AddMeasurement(1.0, "", 0, COleDateTime(1.0), "Ann", "", "", "", "F3", 1);
            first.AddHeader(h);
        }
        ASSERT_TRUE(first.Save(path).ok());
    }
    CVarnoqDb a, b;
    ASSERT_TRUE(a.Load(path).ok());
    ASSERT_TRUE(b.Load(path).ok());
    ASSERT_TRUE(a.RemoveHeader("OLD"));
    // Works on the vector of raw pointers directly. Both records are deleted while their slots
    // still exist, then the slots are erased from the back: erasing index 1 first would move the
    // last slot from 3 to 2.
    VarnoqMeasurements& bore = *a.FindHeader("BORE")->m_data;
    delete bore[3];
    delete bore[1];
    bore.erase(bore.begin() + 3);
    bore.erase(bore.begin() + 1);
    b.FindHeader("BORE")->AddMeasurement(5.0, "", 0, COleDateTime(5.0), "Bo", "", "", "", "", 3);
    // b saves first, with OLD and all four old BORE records still in its list. When a saves next,
    // these are in the file but not in a's list, and just the fact that a had loaded them marks
    // them as removed and not as new.
    ASSERT_TRUE(b.Save(path).ok());
    ASSERT_TRUE(a.Save(path).ok());

    CVarnoqDb check;
    ASSERT_TRUE(check.Load(path).ok());
    ASSERT_EQ(check.GetHeaderCount(), 1);
    const CVarnoqObject& h = *check.FindHeader("BORE");
    // The two records a kept and the one b added. The kept ones are those with run indices 1 and
    // 2, an empty comment and no third fixture.
    ASSERT_EQ(h.GetCount(), 3);
    EXPECT_EQ(h.GetMeasurement(0)->m_runIndex, 1);
    EXPECT_EQ(h.GetMeasurement(0)->m_comment, "");
    EXPECT_EQ(h.GetMeasurement(0)->m_fixture3, "");
    EXPECT_EQ(h.GetMeasurement(1)->m_runIndex, 2);
    EXPECT_EQ(h.GetMeasurement(2)->m_operator, "Bo");
}

// Two programs hold one database; "there" saves first, "here" second. What each edited,
// removed or added survives; a change both made to one thing refuses the second save and
// names it; new runs of both writers come in time order with their own run indices.
TEST(VarnoqDbTest, SecondSaveKeepsTheOtherProgramsEditsAndRemovals)
{
    using Change = std::function<void(CVarnoqDb&)>;
    // The helpers return changes as functions so that the table can pair them freely. They look
    // headers up by name when they run, because each holder has its own copies of the records.
    auto add = [](const char* header, double value, double date, std::int32_t run) {
        return [=](CVarnoqDb& db) {
            db.FindHeader(header)->AddMeasurement(value, "", 0, COleDateTime(date), "", "", "", "", "", run);
        };
    };
    auto edit = [](const char* header, int index, double value) {
        return [=](CVarnoqDb& db) { db.FindHeader(header)->GetMeasurement(index)->m_value = value; };
    };
    auto nominal = [](double value) { return [=](CVarnoqDb& db) { db.FindHeader("12 X")->m_nominal = value; }; };
    auto removeSecond = [](CVarnoqDb& db) {
        CVarnoqObject& h = *db.FindHeader("12 X");
        // An ASSERT inside a lambda leaves the lambda and not the test. The failure is still
        // recorded, but the case goes on.
        ASSERT_TRUE(h.RemoveMeasurement(*h.GetMeasurement(1)));
    };
    auto removeHeader = [](CVarnoqDb& db) { ASSERT_TRUE(db.RemoveHeader("13 D")); };
    auto both = [](Change first, Change second) {
        return [=](CVarnoqDb& db) {
            first(db);
            second(db);
        };
    };
    struct Case {
        const char* name;
        Change there, here;
        const char* refused; ///< empty: the second save succeeds
        std::vector<double> values; ///< of "12 X" in the file afterwards, in order
        std::vector<std::int32_t> runs;
        double nominal;
        int otherCount; ///< measurements of "13 D"; -1: the header is gone
    };
    // A run index keeps its value when its neighbour is removed, so 1, 3, 4 has a gap. With new
    // runs on both sides the times decide: 1.4 (time 4), 1.5 (time 5), 1.6 (time 6) become runs 4,
    // 5, 6, so the other program's 1.5 moves from 4 to 5 and the 1.6 from 5 to 6. The same edit on
    // both sides is no conflict.
    const Case cases[] = {
        {"an edit there, a new run here", edit("12 X", 1, 1.15), add("12 X", 1.3, 4, 4), "",
         {1.0, 1.15, 1.2, 1.3}, {1, 2, 3, 4}, 1.0, 1},
        {"a removal there, a new run here", removeSecond, add("12 X", 1.3, 4, 4), "", {1.0, 1.2, 1.3}, {1, 3, 4},
         1.0, 1},
        {"an edit here, a removal there", removeSecond, edit("12 X", 2, 1.25), "", {1.0, 1.25}, {1, 3}, 1.0, 1},
        {"a header removed there", removeHeader, add("12 X", 1.3, 4, 4), "", {1.0, 1.1, 1.2, 1.3}, {1, 2, 3, 4},
         1.0, -1},
        {"a header removed there while a run was added to it here", removeHeader, add("13 D", 2.5, 4, 2), "",
         {1.0, 1.1, 1.2}, {1, 2, 3}, 1.0, 1},
        {"settings edited there", nominal(1.05), add("12 X", 1.3, 4, 4), "", {1.0, 1.1, 1.2, 1.3}, {1, 2, 3, 4},
         1.05, 1},
        {"settings edited on both sides", nominal(1.05), nominal(0.95), "settings of the header \"12 X\"",
         {1.0, 1.1, 1.2}, {1, 2, 3}, 1.05, 1},
        {"one measurement edited on both sides", edit("12 X", 1, 1.15), edit("12 X", 1, 1.05),
         "measurement run index 2", {1.0, 1.15, 1.2}, {1, 2, 3}, 1.0, 1},
        {"the same edit on both sides", edit("12 X", 1, 1.15), edit("12 X", 1, 1.15), "", {1.0, 1.15, 1.2},
         {1, 2, 3}, 1.0, 1},
        {"new runs of both writers", add("12 X", 1.5, 5, 4), both(add("12 X", 1.4, 4, 4), add("12 X", 1.6, 6, 5)),
         "", {1.0, 1.1, 1.2, 1.4, 1.5, 1.6}, {1, 2, 3, 4, 5, 6}, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::MakeTempDir("varnoq_merge") + "/shared.VNQ";
        {
            CVarnoqDb first;
            auto* x = new CVarnoqObject;
            x->m_name = "12 X";
            x->m_nominal = 1.0;
            // Gives 1.0, 1.1 and 1.2 at the times 1, 2 and 3 with run indices 1, 2 and 3. The sums
            // come out as exactly the doubles that the literals in the table stand for, which the
            // exact comparison of the values needs.
            for (int i = 0; i < 3; ++i)
                x->AddMeasurement(1.0 + 0.1 * i, "", 0, COleDateTime(1.0 + i), "", "", "", "", "", i + 1);
            first.AddHeader(x);
            auto* d = new CVarnoqObject;
            d->m_name = "13 D";
            d->AddMeasurement(2.0, "", 0, COleDateTime(1.0), "", "", "", "", "", 1);
            first.AddHeader(d);
            ASSERT_TRUE(first.Save(path).ok());
        }
        CVarnoqDb there, here;
        // Both holders load before either one changes anything, so they start from the same
        // remembered state. The save of `there` then makes the file newer than what `here`
        // remembers, which is what sets off the merge.
        ASSERT_TRUE(there.Load(path).ok());
        ASSERT_TRUE(here.Load(path).ok());
        c.there(there);
        c.here(here);
        ASSERT_TRUE(there.Save(path).ok());
        // Both sides are recorded just before the second save, so that a refusal can be shown to
        // leave the file and the list in memory byte for byte as they were.
        const Bytes before = ReadFileBytes(path);
        const Bytes ours = StoreVarnoqDatabase(here.GetHeaders());
        const VarnoqResult saved = here.Save(path);
        if (*c.refused) {
            EXPECT_NE(saved.error.find(c.refused), std::string::npos) << saved.error;
            EXPECT_EQ(ReadFileBytes(path), before) << "the file keeps the other program's changes";
            EXPECT_EQ(StoreVarnoqDatabase(here.GetHeaders()), ours) << "and this one keeps its own";
        } else {
            ASSERT_TRUE(saved.ok()) << saved.error;
        }
        CVarnoqDb check;
        ASSERT_TRUE(check.Load(path).ok());
        const CVarnoqObject& x = *check.FindHeader("12 X");
        std::vector<double> values;
        std::vector<std::int32_t> runs;
        for (int i = 0; i < x.GetCount(); ++i) {
            values.push_back(x.GetMeasurement(i)->m_value);
            runs.push_back(x.GetMeasurement(i)->m_runIndex);
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(x.m_nominal, c.nominal);
        const CVarnoqObject* other = check.FindHeader("13 D");
        EXPECT_EQ(other ? other->GetCount() : -1, c.otherCount);
        // The condition picks its case by the words "removed there" in the name together with a
        // count of 1, which fits one row of the table. Rewording that name would skip the check
        // without a failure.
        if (other && c.otherCount == 1 && std::string(c.name).find("removed there") != std::string::npos) {
            // The removed header comes back with the new run 2.5 alone; its old measurement 2.0
            // was removed by the other program and stays gone.
            EXPECT_EQ(other->GetMeasurement(0)->m_value, 2.5) << "only what was added after the removal";
        }
    }
}

// Both writers load, add one header and save, over and over at the same time.
TEST(VarnoqDbTest, ConcurrentLoadAddSaveCyclesLoseNothing)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_db");
    const std::string path = dir + "/busy.VNQ";
    constexpr int kCycles = 150;
    // One vector per thread, so the threads need no lock between them. The vectors are read after
    // both joins.
    std::vector<std::string> errors[2];
    auto writer = [&](int who) {
        for (int i = 0; i < kCycles; ++i) {
            CVarnoqDb db;
            VarnoqResult r = db.Load(path);
            auto* h = new CVarnoqObject;
            h->m_name = std::string(who ? "Q" : "P") + std::to_string(i);
            // The header is added even when the load failed, so that the holder owns and frees it.
            // Saving is skipped in that case.
            db.AddHeader(h);
            if (r.ok())
                r = db.Save(path);
            if (!r.ok())
                errors[who].push_back(r.error);
        }
    };
    std::thread one(writer, 0), two(writer, 1);
    one.join();
    two.join();
    EXPECT_TRUE(errors[0].empty() && errors[1].empty());
    CVarnoqDb check;
    ASSERT_TRUE(check.Load(path).ok());
    EXPECT_EQ(check.GetHeaderCount(), 2 * kCycles);
}

// In these lines device numbers are hexadecimal and the inode is decimal: fd:01 has to match major
// 0xfd, minor 1. Device and inode must agree together, since inode 131090 occurs on two devices
// here.
TEST(LockHoldersTest, NamesTheHoldersOfThatFileOnly)
{
    // Process 4711 holds two locks on the first file but is listed once, and 815 is just waiting.
    // The line with x12 matches the device and the inode, so its unreadable process number is the
    // one reason to skip it.
    const std::string locks = "1: FLOCK  ADVISORY  WRITE 4711 08:02:131090 0 EOF\n"
                              "1: -> FLOCK  ADVISORY  WRITE 815 08:02:131090 0 EOF\n"
                              "2: FLOCK  ADVISORY  READ 99 08:02:131091 0 EOF\n"
                              "3: POSIX  ADVISORY  READ 12 fd:01:131090 0 EOF\n"
                              "4: FLOCK  ADVISORY  READ 4712 08:02:131090 0 EOF\n"
                              "5: FLOCK  ADVISORY  READ 4711 08:02:131090 0 EOF\n"
                              "6: FLOCK  ADVISORY  WRITE x12 08:02:131090 0 EOF\n"
                              "garbage\n";
    struct Case {
        const char* name;
        unsigned major, minor;
        std::uint64_t inode;
        std::vector<int> holders;
    };
    const Case cases[] = {
        {"holders once each, no waiter, no bad pid", 8, 2, 131090, {4711, 4712}},
        {"another inode", 8, 2, 131091, {99}},
        {"another device", 0xfd, 1, 131090, {12}},
        {"nobody", 8, 3, 131090, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LockHolders(locks, c.major, c.minor, c.inode), c.holders);
    }
    EXPECT_TRUE(LockHolders("", 8, 2, 131090).empty());
}
