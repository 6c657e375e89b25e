// A whole part program through the object archive: the bytes of a save must stay the ones
// earlier releases wrote, so that files move freely between them, and a load of those
// bytes must give the same program back.
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/tol_tp.h"
#include "platform/archive.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using ProgramBytes = std::vector<std::uint8_t>;

// Enough objects that the later indices take the long tag form (past 0x7FFE).
constexpr int kArchivedFeatures = 800;

// Features of several kinds, some without hits, some with tolerances, labels of each text
// length form, hit counts that vary: every path of the record writers.
std::unique_ptr<MainObject> MakeArchivedProgram()
{
    auto program = std::make_unique<MainObject>();
    for (int f = 0; f < kArchivedFeatures; ++f) {
        auto* e = new ent_tp;
        e->m_kind = f % 3 == 0 ? Kind::Plane : Kind::Circle;
        e->m_creationCode = 'M';
        e->m_featureNumber = f + 1;
        e->m_uniqueId = static_cast<std::uint32_t>(1000 + f);
        e->m_pcsNumber = f % 4;
        e->m_label = f % 97 == 5 ? std::string(300 + f, 'L') : "Feature " + std::to_string(f + 1);
        e->m_geometry.circle.radius = 0.25 + f * 1e-3;
        e->m_location[0] = f * 0.5;
        const int hits = f % 10 == 7 ? 0 : 1 + (f * 7) % 60;
        if (hits) {
            e->m_hitList = new CObList;
            for (int h = 0; h < hits; ++h) {
                auto* hit = new hit_tp;
                hit->m_tag = static_cast<std::int16_t>(h % 3 - 1);
                hit->m_approachCode = static_cast<char>('1' + h % 9);
                hit->m_position[0] = f + h * 0.01;
                hit->m_position[1] = -h * 0.02;
                hit->m_position[2] = h * 1e-7;
                e->m_hitList->AddTail(hit);
            }
            e->m_hitCount = static_cast<std::int16_t>(hits);
        }
        if (f % 5 == 1) {
            e->m_tolList = new CObList;
            auto* tol = new tol_tp;
            tol->m_letter = 'D';
            tol->m_flag = 1;
            tol->m_value = 0.5;
            tol->m_plus = 0.001 * f;
            tol->m_minus = -0.002;
            e->m_tolList->AddTail(tol);
        }
        program->m_featureList->AddTail(e);
    }
    return program;
}

ProgramBytes SaveProgram(const MainObject& program)
{
    CArchive ar;
    ar.WriteObject(&program);
    return ar.TakeBuffer();
}

// FNV-1a: a digest of the whole file for the comparison with the earlier release's save.
std::uint64_t ProgramDigest(const ProgramBytes& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

TEST(ProgramArchiveTest, SaveWritesTheBytesOfEarlierReleases)
{
    const ProgramBytes bytes = SaveProgram(*MakeArchivedProgram());
    // Size and digest of this program as the release before the faster archive saved it.
    EXPECT_EQ(bytes.size(), 850823u);
    EXPECT_EQ(ProgramDigest(bytes), 17322443547663750478ull);
}

TEST(ProgramArchiveTest, LoadGivesTheProgramBackAndSavesTheSameBytes)
{
    const auto source = MakeArchivedProgram();
    const ProgramBytes bytes = SaveProgram(*source);
    CArchive in(bytes);
    std::unique_ptr<MainObject> loaded(ReadObjectAs<MainObject>(in));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(loaded->m_featureList->GetCount(), kArchivedFeatures);

    POSITION a = source->m_featureList->GetHeadPosition();
    POSITION b = loaded->m_featureList->GetHeadPosition();
    while (a && b) {
        const auto* x = static_cast<const ent_tp*>(source->m_featureList->GetNext(a));
        const auto* y = static_cast<const ent_tp*>(loaded->m_featureList->GetNext(b));
        SCOPED_TRACE(x->m_featureNumber);
        EXPECT_EQ(y->m_label, x->m_label);
        ASSERT_EQ(y->m_hitList == nullptr, x->m_hitList == nullptr);
        if (!x->m_hitList)
            continue;
        ASSERT_EQ(y->m_hitList->GetCount(), x->m_hitList->GetCount());
        POSITION p = x->m_hitList->GetHeadPosition();
        POSITION q = y->m_hitList->GetHeadPosition();
        while (p) {
            const auto* h = static_cast<const hit_tp*>(x->m_hitList->GetNext(p));
            const auto* k = static_cast<const hit_tp*>(y->m_hitList->GetNext(q));
            EXPECT_EQ(k->m_tag, h->m_tag);
            EXPECT_EQ(k->m_approachCode, h->m_approachCode);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(k->m_position[i], h->m_position[i]);
        }
    }
    EXPECT_EQ(SaveProgram(*loaded), bytes);
}
