// The feature record and the feature list against archive bytes built by hand.
#include "model/ent_tp.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/record_list.h"
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "support/stored_word.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using testsupport::ByteWriter;

namespace {

// The fields a test sets on a record, and the bytes the format rules give for them.
struct Fields {
    // The initial values describe a blank record; Sample replaces them with distinctive ones.
    std::int16_t kind = 0;
    char creation = 0;
    std::int32_t subtype = 0;
    std::string label;
    char axis = 0;
    std::int32_t number = 0;
    std::int32_t reference = 0;
    std::int32_t pcs = 0;
    double location[3] = {};
    char plane = 0;
    char direction = 0;
    // -1 matches the probe number of a newly built record.
    std::int16_t probe = -1;
    std::int16_t hits = 0;
    double offsets[10] = {};
    std::uint8_t linked = 0;
    // The four flag words in archive order: format, SPC, print and offset.
    std::uint32_t words[4] = {};
    // Wider here than in the archive, which keeps only the low byte.
    std::int32_t group = 0;
    std::int32_t construction = 0;
    std::int32_t choice = 0;
    std::int32_t step = 0;
    std::int32_t refCount = 0;
    std::uint32_t id = 0;
};

// Gives nearly all fields a nonzero value of their own, so a field skipped or swapped in the
// archive shows up. Only the kind varies between callers.
Fields Sample(std::int16_t kind)
{
    Fields f;
    f.kind = kind;
    f.creation = 'M';
    f.subtype = 211;
    f.label = "Bore 1";
    f.axis = '8';
    f.number = 12;
    f.reference = 3;
    f.pcs = 2;
    f.location[0] = 1.5;
    f.location[1] = -2.25;
    // A tiny value that would be lost if the location were rounded or stored in short decimal
    // form.
    f.location[2] = 1e-9;
    f.plane = 'A';
    f.direction = '6';
    f.probe = 4;
    f.hits = 7;
    // Runs from -1 to 3.5 in steps of 0.5, so the ten offsets differ and their order is checked
    // too.
    for (int i = 0; i < 10; ++i)
        f.offsets[i] = 0.5 * i - 1;
    f.linked = 1;
    f.words[0] = 0x1000003;
    f.words[1] = 0x5;
    f.words[2] = 0x400;
    f.words[3] = 0x7FFF;
    // Deliberately larger than a byte: it is stored and read back as 0x34.
    f.group = 0x1234;
    f.construction = 'B';
    f.choice = 1093;
    f.step = -2;
    f.refCount = 2;
    f.id = 77;
    return f;
}

// Copies only the scalar fields. Geometry, lists, bag and motion path stay as the record was
// built, so tests that care about them set them separately.
void Apply(const Fields& f, ent_tp& e)
{
    e.m_kind = f.kind;
    e.m_creationCode = f.creation;
    e.m_subtype = f.subtype;
    e.m_label = f.label;
    e.m_axisCode = f.axis;
    e.m_featureNumber = f.number;
    e.m_referenceNumber = f.reference;
    e.m_pcsNumber = f.pcs;
    std::memcpy(e.m_location, f.location, sizeof f.location);
    e.m_planeCode = f.plane;
    e.m_directionCode = f.direction;
    e.m_probeNumber = f.probe;
    e.m_hitCount = f.hits;
    std::memcpy(e.m_reportOffsets, f.offsets, sizeof f.offsets);
    e.m_linked = f.linked;
    // StoredWord turns a raw archive word into the flag type, so the tests can set bits by their
    // stored value.
    e.m_formatFlags = testsupport::StoredWord<Bitflags>(f.words[0]);
    e.m_spcFlags = testsupport::StoredWord<SPCflags>(f.words[1]);
    e.m_printFlags = testsupport::StoredWord<PEflags>(f.words[2]);
    e.m_offsetFlags = testsupport::StoredWord<Offflags>(f.words[3]);
    e.m_toleranceGroup = f.group;
    e.m_constructionCode = f.construction;
    e.m_constructionChoice = f.choice;
    e.m_stepParameter = f.step;
    e.m_referenceCount = f.refCount;
    e.m_uniqueId = f.id;
}

// The record's own data after its class reference, with absent lists, bag and path.
void WriteBody(ByteWriter& w, const Fields& f, const std::vector<std::uint8_t>& geometry, bool spcList = true,
               bool bag = true)
{
    // No length stands between kind and geometry, so the caller must pass exactly as many bytes as
    // the kind and schema store; otherwise all later fields shift.
    w.I16(f.kind).Append(geometry);
    for (std::uint32_t word : f.words)
        w.U32(word);
    w.I32(f.subtype).Ch(f.direction);
    for (double v : f.offsets)
        w.F64(v);
    w.I32(f.construction).I32(f.choice).I32(f.step).U32(f.id).I32(f.refCount).I32(f.number).I32(f.reference).I32(f.pcs);
    for (double v : f.location)
        w.F64(v);
    // The kind is written a second time here, and the group is cut to one byte.
    w.Ch(f.plane).U8(f.linked).Ch(f.creation).I16(f.kind).Ch(f.axis).U8(static_cast<std::uint8_t>(f.group)).I16(f.probe).I16(f.hits);
    // Each absent object takes a null tag, so the reader still finds four objects in their places.
    w.Null().Null().Null().Null(); // hits, tolerances, motion path, report offsets
    // The fifth list and, after the label, the attribute bag are present only in some schemas.
    // When a schema lacks one, not even a null tag is written.
    if (spcList)
        w.Null();
    w.Text(f.label);
    if (bag)
        w.Null();
}

// Steps of 7 wrap at 256, so neighbouring bytes differ and a shifted block is noticed. Seed 3
// starts 3, 10, 17.
std::vector<std::uint8_t> Pattern(int n, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(seed + 7 * i);
    return bytes;
}

void ExpectFields(const Fields& f, const ent_tp& e)
{
    EXPECT_EQ(e.m_kind, f.kind);
    EXPECT_EQ(e.m_creationCode, f.creation);
    EXPECT_EQ(e.m_subtype, f.subtype);
    EXPECT_EQ(e.m_label, f.label);
    EXPECT_EQ(e.m_axisCode, f.axis);
    EXPECT_EQ(e.m_featureNumber, f.number);
    EXPECT_EQ(e.m_referenceNumber, f.reference);
    EXPECT_EQ(e.m_pcsNumber, f.pcs);
    // Comparing bytes demands bit-exact doubles, with no tolerance for conversion loss.
    EXPECT_EQ(0, std::memcmp(e.m_location, f.location, sizeof f.location));
    EXPECT_EQ(e.m_planeCode, f.plane);
    EXPECT_EQ(e.m_directionCode, f.direction);
    EXPECT_EQ(e.m_probeNumber, f.probe);
    EXPECT_EQ(e.m_hitCount, f.hits);
    EXPECT_EQ(0, std::memcmp(e.m_reportOffsets, f.offsets, sizeof f.offsets));
    EXPECT_EQ(e.m_linked, f.linked);
    EXPECT_EQ(e.m_formatFlags.GetWord(), f.words[0]);
    EXPECT_EQ(e.m_spcFlags.GetWord(), f.words[1]);
    EXPECT_EQ(e.m_printFlags.GetWord(), f.words[2]);
    EXPECT_EQ(e.m_offsetFlags.GetWord(), f.words[3]);
    // Only the low byte survives the archive, so 0x1234 is expected back as 0x34.
    EXPECT_EQ(e.m_toleranceGroup, f.group & 0xFF);
    EXPECT_EQ(e.m_constructionCode, f.construction);
    EXPECT_EQ(e.m_constructionChoice, f.choice);
    EXPECT_EQ(e.m_stepParameter, f.step);
    EXPECT_EQ(e.m_referenceCount, f.refCount);
    EXPECT_EQ(e.m_uniqueId, f.id);
}

// Expects the stream to hold exactly one record. Leftover bytes fail the test but the record is
// still returned, and callers check it for null.
std::unique_ptr<ent_tp> ReadRecord(const std::vector<std::uint8_t>& bytes)
{
    CArchive in(bytes);
    std::unique_ptr<ent_tp> record(ReadObjectAs<ent_tp>(in));
    // Catches a reader that stops short, for example by missing a list that the schema stores.
    EXPECT_EQ(in.Remaining(), 0u) << "bytes left unread";
    return record;
}

class EntTpTest : public ::testing::Test {
protected:
    // New records take the current PCS from the program globals, so a selection made by one test
    // must not reach the next.
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }
};

} // namespace

TEST_F(EntTpTest, NewRecordTakesCurrentPcsAndNoProbe)
{
    // Selected before the record is built, because the number is taken at construction.
    Pcs().Select(5);
    ent_tp e;
    EXPECT_EQ(e.m_pcsNumber, 5);
    EXPECT_EQ(e.m_probeNumber, -1);
    EXPECT_EQ(e.m_formatFlags.GetWord(), 0u);
    EXPECT_EQ(e.m_hitList, nullptr);
    EXPECT_EQ(e.m_attributes, nullptr);
    EXPECT_EQ(e.m_motionPath, nullptr);
}

TEST_F(EntTpTest, StoresFieldsInArchiveOrder)
{
    const Fields f = Sample(Kind::Line);
    ent_tp e;
    Apply(f, e);
    // 56 bytes is the block size of a line, as the round-trip test confirms.
    const std::vector<std::uint8_t> geometry = Pattern(56, 3);
    std::memcpy(e.m_geometry.bytes, geometry.data(), geometry.size());

    CArchive out;
    out.WriteObject(&e);
    ByteWriter w;
    // The first object of a class is preceded by a tag, schema, name length and name: 2 + 2 + 2 +
    // 6 = 12 bytes for this name, the 12 in the offsets below.
    w.NewClass(3, "ent_tp");
    WriteBody(w, f, geometry);
    EXPECT_EQ(out.Buffer(), w.Bytes());
    // The format word 0x1000003 sits right after kind and block as 03 00 00 01.
    EXPECT_EQ(out.Buffer()[12 + 2 + 56], 0x03);
    // The high byte comes last, which pins the word to little-endian order.
    EXPECT_EQ(out.Buffer()[12 + 2 + 56 + 3], 0x01);
}

TEST_F(EntTpTest, VersionRecordStoresMarkerAndLockField)
{
    ent_tp e;
    e.m_kind = Kind::Version;
    std::strcpy(e.m_geometry.version.marker, "583027");
    std::strcpy(e.m_geometry.version.lock, "~");
    CArchive out;
    out.WriteObject(&e);
    ByteWriter block;
    // The marker text fills 6 of 12 bytes and the lock text 1 of 24, giving 36 in all; the unused
    // remainder must be zero.
    block.Chars("583027").Zeros(6).Chars("~").Zeros(23);
    ASSERT_EQ(block.Size(), 36u);
    const auto& bytes = out.Buffer();
    const size_t at = 12 + 2; // class record "ent_tp", then the kind
    // Checked before the slice below, whose iterators would otherwise run past the end.
    ASSERT_GE(bytes.size(), at + 36);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 36), block.Bytes());
}

TEST_F(EntTpTest, ReadsEveryStoredSchema)
{
    struct Case {
        const char* name;
        std::uint16_t schema;
        // Whether this schema stores the geometry block of the kind under test.
        bool block4096;
        bool spcList;
        bool bag;
    };
    // Schemas 2 and 3 carry the geometry, 1 to 3 the fifth list, and only 3 the attribute bag.
    // Schemas 0 and 4 carry none of these.
    const Case cases[] = {
        {"schema 1", 1, false, true, false}, {"schema 2", 2, true, true, false}, {"schema 3", 3, true, true, true},
        {"schema 0", 0, false, false, false}, {"schema 4", 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fields f = Sample(Kind::Intersect4);
        // An empty vector makes WriteBody go straight from the kind to the flag words.
        const std::vector<std::uint8_t> geometry = c.block4096 ? Pattern(56, 9) : std::vector<std::uint8_t>{};
        ByteWriter w;
        w.NewClass(c.schema, "ent_tp");
        WriteBody(w, f, geometry, c.spcList, c.bag);
        auto record = ReadRecord(w.Bytes());
        ASSERT_TRUE(record);
        ExpectFields(f, *record);
        if (c.block4096)
            EXPECT_EQ(0, std::memcmp(record->m_geometry.bytes, geometry.data(), 56));
        else
            EXPECT_EQ(record->m_geometry.slot.span[0], 0.0);
        // An absent tag and a schema without the field must both leave a null pointer.
        EXPECT_EQ(record->m_spcTagList, nullptr);
        EXPECT_EQ(record->m_attributes, nullptr);
    }
}

TEST_F(EntTpTest, EveryKindRoundTripsWithItsGeometryBytes)
{
    struct Case {
        std::int16_t kind;
        int bytes;
    };
    // The block sizes are part of the archive format. The last three kinds have no block and must
    // still round-trip their other fields.
    const Case cases[] = {{Kind::Point, 88},      {Kind::Line, 56},         {Kind::Circle, 80},      {Kind::Plane, 56},
                          {Kind::Cylinder, 64},   {Kind::Cone, 96},         {Kind::Sphere, 40},      {Kind::Angle, 8},
                          {Kind::Distance, 24},   {Kind::PointCloud, 88},   {Kind::ThreadLocation, 80},
                          {Kind::PlanarProfileStep, 0}, {Kind::CircleProfileStep, 0}, {Kind::CadTransformStep, 0},
                          {Kind::ProgramStep, 272}, {Kind::StylusChange, 104}, {Kind::Intersect4, 56},
                          {Kind::PcsState, 6},    {Kind::Version, 36},      {0, 0}, {3, 0}, {100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GeometryBytesForKind(c.kind), c.bytes);
        const Fields f = Sample(c.kind);
        ent_tp e;
        Apply(f, e);
        // All 272 bytes, the largest block, are filled so that anything stored beyond a smaller
        // kind's block would come back nonzero.
        const std::vector<std::uint8_t> full = Pattern(272, static_cast<std::uint8_t>(c.kind));
        std::memcpy(e.m_geometry.bytes, full.data(), full.size());
        CArchive out;
        out.WriteObject(&e);
        auto back = ReadRecord(out.Buffer());
        ASSERT_TRUE(back);
        ExpectFields(f, *back);
        // Only the stored part can be compared with the pattern.
        EXPECT_EQ(0, std::memcmp(back->m_geometry.bytes, full.data(), static_cast<size_t>(c.bytes)));
        // Bytes past the kind's block are not stored: they read back as a new record's.
        for (int i = c.bytes; i < 272; ++i)
            ASSERT_EQ(back->m_geometry.bytes[i], 0) << "byte " << i;
    }
}

// A hit list read back fails, naming what it found, at its first entry that is no hit.
TEST_F(EntTpTest, ListOfForeignRecordsIsAFormatError)
{
    struct Case {
        const char* name;
        // Valid hits placed first show that reading fails at the foreign entry and not just at the
        // start of the list.
        int hitsBefore;
        bool absent; // the foreign entry is absent, else a feature record
        const char* named;
    };
    // The expected text must match the reader's message literally, including its article.
    const Case cases[] = {{"a feature record instead of hits", 0, false, "hit list holds a ent_tp"},
                          {"a feature record after hits", 3, false, "hit list holds a ent_tp"},
                          {"an absent entry after hits", 3, true, "hit list holds a absent object"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp inner;
        ent_tp outer;
        outer.m_hitList = new CObList;
        hit_tp hits[3];
        for (int i = 0; i < c.hitsBefore; ++i)
            outer.m_hitList->AddTail(&hits[i]);
        // Writing does not check the entry types, so the faulty list can be produced through the
        // normal path.
        outer.m_hitList->AddTail(c.absent ? nullptr : &inner);
        CArchive out;
        out.WriteObject(&outer);
        // The entries live on the stack, and the hits are destroyed before outer. Emptying the
        // list keeps it from holding pointers to dead objects.
        outer.m_hitList->RemoveAll();
        CArchive in(out.Buffer());
        // Caught by hand because both the cause and the message are examined.
        try {
            std::unique_ptr<CObject> back(in.ReadObject(nullptr));
            // Reached only if the list was read without an exception.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(MainObjectTest, TwoRecordProgramUsesOneClassRecordEach)
{
    ResetProgramGlobals();
    MainObject program;
    const Fields a = Sample(Kind::Plane);
    Fields b = Sample(Kind::Point);
    b.label = "P2";
    // Allocated on the heap because the program's feature list takes them over.
    auto* first = new ent_tp;
    auto* second = new ent_tp;
    Apply(a, *first);
    Apply(b, *second);
    program.m_featureList->AddTail(first);
    program.m_featureList->AddTail(second);

    CArchive out;
    out.WriteObject(&program);
    ByteWriter w;
    // 1 MainObject class, 2 the program, 3 CObList class, 4 the list, 5 ent_tp class, 6 and 7 records.
    w.NewClass(1, "MainObject").NewClass(0, "CObList").U16(2).NewClass(3, "ent_tp");
    WriteBody(w, a, std::vector<std::uint8_t>(56, 0));
    // The second record names its class by index 5 instead of repeating schema and name.
    w.ClassRef(5);
    // A point stores 88 geometry bytes against 56 for the plane. They are zero because Apply
    // leaves the geometry of a new record alone.
    WriteBody(w, b, std::vector<std::uint8_t>(88, 0));
    EXPECT_EQ(out.Buffer(), w.Bytes());

    // Reads the bytes built by hand, so the reader is checked independently of the writer.
    CArchive in(w.Bytes());
    std::unique_ptr<MainObject> back(ReadObjectAs<MainObject>(in));
    ASSERT_TRUE(back && back->m_featureList);
    ASSERT_EQ(back->m_featureList->GetCount(), 2);
    ExpectFields(a, *static_cast<ent_tp*>(back->m_featureList->GetHead()));
    ExpectFields(b, *static_cast<ent_tp*>(back->m_featureList->GetTail()));
}

TEST(MainObjectTest, ProgramWithoutListStoresAbsentTag)
{
    MainObject program;
    // This leaves no list at all, not an empty one, which is what makes the stored tag absent.
    program.DeleteAllFeatures();
    EXPECT_EQ(program.m_featureList, nullptr);
    CArchive out;
    // Calling Serialize directly leaves out the class record, so only the two-byte null tag of the
    // list remains.
    program.Serialize(out);
    EXPECT_EQ(out.Buffer(), (std::vector<std::uint8_t>{0, 0}));
}

TEST(MainObjectTest, FeatureListMustHoldFeatureRecords)
{
    // A list whose second element is a list.
    ByteWriter w;
    w.NewClass(1, "MainObject").NewClass(0, "CObList").U16(2).NewClass(3, "ent_tp");
    WriteBody(w, Sample(Kind::Point), std::vector<std::uint8_t>(88, 0));
    // Index 3 refers back to the CObList class and the zero is its element count: a well-formed
    // object of the wrong type.
    w.ClassRef(3).U16(0);
    CArchive in(w.Bytes());
    EXPECT_THROW(std::unique_ptr<MainObject>(ReadObjectAs<MainObject>(in)), CArchiveException);
}

TEST(DeleteFeatureRecordTest, RemovesFromListAndClearsVariable)
{
    CObList list;
    auto* a = new ent_tp;
    auto* b = new ent_tp;
    list.AddTail(a);
    // AddTail returns the position that DeleteFeatureRecord needs to unlink the record.
    POSITION posB = list.AddTail(b);
    ent_tp* victim = b;
    DeleteFeatureRecord(&list, &victim, posB);
    EXPECT_EQ(victim, nullptr);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), a);

    ent_tp* none = nullptr;
    // The position is valid and belongs to a, yet a null record must leave the list untouched.
    DeleteFeatureRecord(&list, &none, list.GetHeadPosition());
    EXPECT_EQ(list.GetCount(), 1); // nothing happens without a record
    ent_tp* last = a;
    // Without a list the record is only deleted and the variable cleared.
    DeleteFeatureRecord(nullptr, &last, nullptr);
    EXPECT_EQ(last, nullptr);
    // The list still holds the address of the deleted record, so the entry is dropped without
    // being used.
    list.RemoveAll();
}
