/*
 * Checks reference counting on small programs built in memory. Each case adds records through
 * ReferenceProgram, runs RecountReferences once and compares the counts in list order, so the
 * position of a number in the expected vector is the position of its Add call. The last test
 * checks ReferencedIds and RefersTo directly on one record.
 */
#include "model/feature_references.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/datum_step.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program of records built by the cases; each record gets the next unique id.
class ReferenceProgram {
public:
    ReferenceProgram() : m_program(std::make_unique<MainObject>()) {}

    ent_tp* Add(std::int16_t kind, char creation = 'M', int stepSubId = 0)
    {
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_creationCode = creation;
        f->m_featureNumber = ++m_number;
        // Ids start at 101 while feature numbers start at 1, so code that mixed up the two would
        // find no feature.
        f->SetId(static_cast<std::uint32_t>(100 + m_number));
        if (kind == Kind::ProgramStep)
            f->m_geometry.step.subId = static_cast<std::int16_t>(stepSubId);
        m_program->m_featureList->AddTail(f);
        return f;
    }
    // Appends one attribute per feature and keeps repeats, which lets a case name the same operand
    // twice.
    static void Names(ent_tp& record, std::initializer_list<const ent_tp*> features)
    {
        if (!record.m_attributes)
            record.m_attributes = new CDataArray;
        for (const ent_tp* f : features)
            record.m_attributes->AddScalar(attr::kReferencedFeature, static_cast<double>(f->GetId()));
    }
    std::vector<int> Counts() const
    {
        std::vector<int> counts;
        for (POSITION pos = m_program->m_featureList->GetHeadPosition(); pos;)
            counts.push_back(static_cast<const ent_tp*>(m_program->m_featureList->GetNext(pos))->m_referenceCount);
        return counts;
    }
    CObList& List() { return *m_program->m_featureList; }

private:
    std::unique_ptr<MainObject> m_program;
    std::int32_t m_number = 0;
};

} // namespace

TEST(RecountReferencesTest, CountsWhatTheRecordsReferTo)
{
    using P = ReferenceProgram;
    struct Case {
        const char* name;
        std::function<void(P&)> build;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"stale counts of an undone construction go",
         [](P& p) {
             // The count of 1 is set by hand with no record behind it, so the recount has to bring
             // it to 0.
             p.Add(Kind::Point)->m_referenceCount = 1;
             p.Add(Kind::Point)->m_referenceCount = 1;
         },
         {0, 0}},
        {"a construction counts each operand once",
         [](P& p) {
             ent_tp* a = p.Add(Kind::Point);
             ent_tp* b = p.Add(Kind::Point);
             // The circle names 101, 102, 101; the repeated 101 is dropped, so the first point
             // gets 1 and not 2.
             P::Names(*p.Add(Kind::Circle, 'F'), {a, b, a});
         },
         {1, 1, 0}},
        {"a recall counts its source, a PCS origin point no feature",
         [](P& p) {
             ent_tp* a = p.Add(Kind::Circle);
             p.Add(Kind::Circle, 'R')->m_referenceNumber = static_cast<std::int32_t>(a->GetId());
             // This number equals the circle's id on purpose: if it were read as an id, the
             // circle's count would be 2.
             p.Add(Kind::Point, 'P')->m_referenceNumber = static_cast<std::int32_t>(a->GetId());
         },
         {1, 0, 0}},
        {"a datum step counts the features it names",
         [](P& p) {
             ent_tp* a = p.Add(Kind::Plane);
             ent_tp* b = p.Add(Kind::Line);
             // The unnamed circle sits right before the step. Counting by position would take the
             // circle and the line and give 0, 1, 1, 0, so the expected result shows that named
             // ids win.
             p.Add(Kind::Circle);
             ent_tp* step = p.Add(Kind::ProgramStep, 'M', ToInt(StepId::kPcsAligned));
             step->m_stepParameter = 2;
             const std::uint32_t ids[2] = {b->GetId(), a->GetId()};
             SetDatumIds(*step, ids);
         },
         {1, 1, 0, 0}},
        {"an older step without ids counts the features before it, deleted ones skipped",
         [](P& p) {
             p.Add(Kind::Plane);
             p.Add(Kind::Line);
             p.Add(Kind::Circle)->m_formatFlags.SetFormat(formatbit::kDeleted);
             // The align step passes the deleted circle and takes the line and the plane; the
             // origin step below takes only the point just before it.
             p.Add(Kind::ProgramStep, 'M', ToInt(StepId::kPcsAligned))->m_stepParameter = 2;
             p.Add(Kind::Point);
             p.Add(Kind::ProgramStep, 'M', ToInt(StepId::kPcsOriginXY));
         },
         {1, 1, 0, 0, 1, 0}},
        {"an older distance without ids counts the two features before it",
         [](P& p) {
             // This point is third from the distance, beyond its count of 2, and stays at 0.
             p.Add(Kind::Point);
             p.Add(Kind::Point);
             p.Add(Kind::Point);
             p.Add(Kind::Distance, 'C');
         },
         {0, 1, 1, 0}},
        {"a deleted record still refers",
         [](P& p) {
             ent_tp* a = p.Add(Kind::Point);
             ent_tp* rcl = p.Add(Kind::Point, 'R');
             rcl->m_referenceNumber = static_cast<std::int32_t>(a->GetId());
             // The deleted flag rules a record out only as a target of the backward walk, not as a
             // source of references.
             rcl->m_formatFlags.SetFormat(formatbit::kDeleted);
         },
         {1, 0}},
        {"an id of no feature of the program counts nothing",
         [](P& p) {
             p.Add(Kind::Point);
             ent_tp* c = p.Add(Kind::Circle, 'C');
             c->m_attributes = new CDataArray;
             // The ids here are 101 and 102, so 999 finds nothing, and a circle has no positional
             // count to fall back on.
             c->m_attributes->AddScalar(attr::kReferencedFeature, 999.0);
         },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program per case restarts the ids at 101 and carries no counts over.
        ReferenceProgram program;
        c.build(program);
        RecountReferences(program.List());
        EXPECT_EQ(program.Counts(), c.counts);
    }
}

TEST(ReferencedIdsTest, NamesEachFeatureOnce)
{
    ReferenceProgram p;
    ent_tp* a = p.Add(Kind::Point);
    ent_tp* b = p.Add(Kind::Point);
    ent_tp* c = p.Add(Kind::Circle, 'C');
    ReferenceProgram::Names(*c, {a, b, a});
    // The ids come back in the order of first mention, without the second a.
    EXPECT_EQ(ReferencedIds(*c), (std::vector<std::uint32_t>{a->GetId(), b->GetId()}));
    EXPECT_TRUE(RefersTo(*c, b->GetId()));
    EXPECT_FALSE(RefersTo(*c, c->GetId()));
    EXPECT_FALSE(RefersTo(*c, 0));
    EXPECT_TRUE(ReferencedIds(*a).empty());
}
