// The measuring session: what each step does to the command, the count and the hits, and
// when observers are told.
#include "machine/measuring_session.h"

#include "machine/hit_observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The x position serves as the hit's identity, so a list of x values tells which hits are left and
// in what order.
hit_tp HitAt(double x, std::int16_t tag = 1)
{
    hit_tp hit;
    hit.m_position[0] = x;
    hit.m_tag = tag;
    return hit;
}

std::vector<double> Xs(const IMeasuringSession& session)
{
    std::vector<double> xs;
    for (const hit_tp& hit : session.Hits())
        xs.push_back(hit.m_position[0]);
    return xs;
}

// Notes how many hits each call brought, then runs an optional hook, which lets a test change the
// subscriptions in the middle of a Publish.
class RecordingObserver : public IHitObserver {
public:
    void OnHitsChanged(std::span<const hit_tp> hits) override
    {
        // The size is kept rather than the span, which would go stale when the session's list
        // changes. It is noted before the hook runs, so a call that ends in unsubscribing still
        // counts.
        seen.push_back(hits.size());
        // Calling an empty std::function throws, so observers without a hook skip it.
        if (then)
            then();
    }
    std::vector<size_t> seen;
    std::function<void()> then;
};

// Stands in for a live profile and counts its updates by the flag they carry: true adds to kept,
// false to rebuilt.
class CountingProfile : public CProfiler {
public:
    void UpdateProfile(bool keepData) override { keepData ? ++kept : ++rebuilt; }
    int kept = 0;
    int rebuilt = 0;
};

} // namespace

TEST(MeasuringSessionTest, EachStepLeavesCommandCountAndHitsAsDocumented)
{
    // One step and the state expected after it. Count and positions are separate fields because
    // ReleaseHits makes them disagree: count 3, no positions.
    struct Case {
        const char* name;
        std::function<void(MeasuringSession&)> step;
        std::int32_t command;
        int count;
        std::vector<double> xs;
    };
    // Every case starts from command 77 with hits at 1, 2, 3 and 5 required.
    const Case cases[] = {
        {"Begin throws the hits away and counts from 0", [](MeasuringSession& s) { s.Begin(12); }, 12, 0, {}},
        {"SetCommand keeps the hits", [](MeasuringSession& s) { s.SetCommand(12); }, 12, 3, {1, 2, 3}},
        {"AddHit appends and counts", [](MeasuringSession& s) { s.AddHit(HitAt(4)); }, 77, 4, {1, 2, 3, 4}},
        {"TakeBackHit removes the last", [](MeasuringSession& s) { EXPECT_EQ(s.TakeBackHit()->m_position[0], 3); },
         77, 2, {1, 2}},
        {"Complete keeps the command", [](MeasuringSession& s) { s.Complete(); }, 77, 0, {}},
        {"Abort ends the command", [](MeasuringSession& s) { s.Abort(); }, 0, 0, {}},
        {"ReleaseHits keeps the count for the prompt", [](MeasuringSession& s) { s.ReleaseHits(); }, 77, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringSession session;
        // Begin has to precede the hits, as it throws away those already there. A new session for
        // each case keeps one step's effects out of the next.
        session.Begin(77);
        session.SetRequiredHits(5);
        for (double x : {1.0, 2.0, 3.0})
            session.AddHit(HitAt(x));
        c.step(session);
        EXPECT_EQ(session.Command(), c.command);
        EXPECT_EQ(session.HitCount(), c.count);
        EXPECT_EQ(Xs(session), c.xs);
        EXPECT_EQ(session.RequiredHits(), 5) << "no step but SetRequiredHits changes it";
    }
}

// The count follows the hits measured, not those still held: one hit is added, the list is emptied
// with the count still 1, and taking back returns nothing yet brings the count to 0.
TEST(MeasuringSessionTest, TakingBackWithoutHitsStillCountsOneFewer)
{
    MeasuringSession session;
    session.Begin(77);
    session.AddHit(HitAt(1));
    session.ReleaseHits();  // a stored feature took the hit
    EXPECT_FALSE(session.TakeBackHit().has_value());
    EXPECT_EQ(session.HitCount(), 0);
}

TEST(MeasuringSessionTest, MarkLastHitChangesOnlyTheLastHit)
{
    MeasuringSession session;
    session.MarkLastHit(9, '5');  // no hits: nothing to mark
    EXPECT_TRUE(session.Hits().empty());
    session.AddHit(HitAt(1, 1));
    session.AddHit(HitAt(2, 1));
    // Both hits start with tag 1, so the first still having 1 shows that the mark went to the last
    // one alone.
    session.MarkLastHit(4, 'E');
    EXPECT_EQ(session.Hits()[0].m_tag, 1);
    EXPECT_EQ(session.Hits()[1].m_tag, 4);
    EXPECT_EQ(session.Hits()[1].m_approachCode, 'E');
}

TEST(MeasuringSessionTest, ObserversHearOnlyWhatIsPublished)
{
    MeasuringSession session;
    RecordingObserver first;
    RecordingObserver second;
    session.Subscribe(first);
    session.Subscribe(first);  // once only
    session.Subscribe(second);
    session.AddHit(HitAt(1));
    session.AddHit(HitAt(2));
    EXPECT_TRUE(first.seen.empty()) << "adding a hit publishes nothing";
    session.Publish();
    // The braces make a list of one entry with the value 2: a single call that brought two hits,
    // although this observer subscribed twice.
    EXPECT_EQ(first.seen, std::vector<size_t>{2});
    EXPECT_EQ(second.seen, std::vector<size_t>{2});

    // An observer leaving while it is told does not disturb the others.
    first.then = [&] { session.Unsubscribe(first); };
    // Complete empties the list silently, so the Publish that follows reports 0 hits.
    session.Complete();
    session.Publish();
    EXPECT_EQ(first.seen, (std::vector<size_t>{2, 0}));
    // The second observer comes after the one that leaves, so its 0 shows that the loop did not
    // skip it when the list of observers shrank.
    EXPECT_EQ(second.seen, (std::vector<size_t>{2, 0}));
    session.Publish();
    // The last Publish reaches only the observer still subscribed: 2 calls for the first, 3 for
    // the second.
    EXPECT_EQ(first.seen.size(), 2u);
    EXPECT_EQ(second.seen.size(), 3u);
}

TEST(MeasuringSessionTest, TheLiveProfileIsFoundAmongTheObservers)
{
    MeasuringSession session;
    RecordingObserver view;
    CountingProfile profile;
    session.Subscribe(view);
    // An observer that is no CProfiler does not count as a live profile, so the answer is still
    // null.
    EXPECT_EQ(session.LiveProfile(), nullptr);
    session.Subscribe(profile);
    EXPECT_EQ(session.LiveProfile(), &profile);
    session.Publish();
    // The publish arrives as one UpdateProfile call with keepData false, hence 1 rebuilt and 0
    // kept.
    EXPECT_EQ(profile.rebuilt, 1);
    EXPECT_EQ(profile.kept, 0);
    session.Unsubscribe(profile);
    EXPECT_EQ(session.LiveProfile(), nullptr);
}
