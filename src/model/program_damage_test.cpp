// A whole program with every kind of sub-record, then damaged: truncated at every length
// and with bits flipped. Each copy either loads or raises the archive exception; none may
// crash, read out of bounds or leak (the sanitizer build runs these).
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/offset_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/spctag_tp.h"
#include "model/tol_tp.h"
#include "model/view_attrib.h"
#include "platform/archive.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Builds a circle that fills the hit, tolerance, offset, SPC tag, attribute and motion-path
// containers, so that damage can land in the stored form of each. The number goes into the label,
// radius and hit positions, which makes the features differ: number 2 gets radius 0.5 and hits at
// 2, 3 and 4.
ent_tp* MakeNumberedFeature(int number)
{
    auto* e = new ent_tp;
    e->m_kind = Kind::Circle;
    e->m_creationCode = 'M';
    e->m_featureNumber = number;
    e->m_label = "Circle " + std::to_string(number);
    e->m_geometry.circle.radius = 0.25 * number;
    e->m_hitList = new CObList;
    for (int i = 0; i < 3; ++i) {
        auto* hit = new hit_tp;
        hit->m_position[0] = number + i;
        hit->m_tag = static_cast<std::int16_t>(i);
        hit->m_approachCode = '5';
        e->m_hitList->AddTail(hit);
    }
    e->m_tolList = new CObList;
    auto* tol = new tol_tp;
    tol->m_letter = 'D';
    tol->m_plus = 0.001;
    e->m_tolList->AddTail(tol);
    e->m_offsetList = new CObList;
    auto* offset = new offset_tp;
    offset->m_text = "offset";
    e->m_offsetList->AddTail(offset);
    e->m_spcTagList = new CObList;
    auto* tag = new spctag_tp;
    tag->m_name = "Diameter";
    e->m_spcTagList->AddTail(tag);
    e->m_attributes = new CDataArray;
    e->m_attributes->SetText(1300, "note");
    e->m_attributes->SetTriple(1268, 1, 1.0, 2.0, 3.0);
    // The path holds two element classes, an attribute and a point, so the array is stored with
    // mixed types.
    e->m_motionPath = new CPmacArray;
    e->m_motionPath->Add(new CPmacAttrib);
    auto* point = new CPmacPt;
    point->SetType(1);
    e->m_motionPath->Add(point);
    return e;
}

// Saves a version entry carrying a view attribute, followed by circles 1 to 3, and hands back the
// raw bytes that the tests damage.
std::vector<std::uint8_t> StoredProgram()
{
    MainObject program;
    auto* version = new ent_tp;
    version->m_kind = Kind::Version;
    version->m_attributes = new CDataArray;
    version->m_attributes->Add(new CViewAttrib);
    program.m_featureList->AddTail(version);
    for (int n = 1; n <= 3; ++n)
        program.m_featureList->AddTail(MakeNumberedFeature(n));
    CArchive out;
    out.WriteObject(&program);
    return out.TakeBuffer();
}

// Loads the bytes; true when they load, false when the archive refuses them.
bool TryLoad(const std::vector<std::uint8_t>& bytes)
{
    CArchive in(bytes);
    try {
        // The unique_ptr frees a loaded program before returning. Only the archive exception is
        // caught: another exception type escapes and fails the calling test. A null result counts
        // as refused.
        std::unique_ptr<MainObject> program(ReadObjectAs<MainObject>(in));
        return program != nullptr;
    } catch (const CArchiveException&) {
        return false;
    }
}

} // namespace

TEST(ProgramDamageTest, IntactProgramLoads)
{
    ResetProgramGlobals();
    EXPECT_TRUE(TryLoad(StoredProgram()));
}

TEST(ProgramDamageTest, EveryTruncationIsRefused)
{
    ResetProgramGlobals();
    const auto full = StoredProgram();
    // Starts at the empty buffer and stops one byte short of the full size, since the complete
    // program does load.
    for (size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        ASSERT_FALSE(TryLoad(cut)) << "a program cut to " << n << " of " << full.size() << " bytes loaded";
    }
}

TEST(ProgramDamageTest, FlippedBitsLoadOrRaiseTheArchiveException)
{
    ResetProgramGlobals();
    const auto full = StoredProgram();
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failing trial can be reproduced.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<size_t> byteAt(0, full.size() - 1);
    std::uniform_int_distribution<int> bitAt(0, 7);
    // Counted so that the test also shows the refusal path was reached; a loop in which every copy
    // loaded would prove little.
    int refused = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        auto damaged = full;
        // Trials cycle through one, two and three flips: trial 0 gives 1, trial 2 gives 3, trial 3
        // gives 1 again. Two flips can hit the same bit and cancel out, which is harmless because
        // a load is an accepted outcome.
        const int flips = 1 + trial % 3;
        for (int f = 0; f < flips; ++f)
            damaged[byteAt(random)] ^= static_cast<std::uint8_t>(1u << bitAt(random));
        if (!TryLoad(damaged))
            ++refused;
    }
    // Flips inside plain numbers load; flips in tags, counts and names are refused.
    EXPECT_GT(refused, 0);
}
