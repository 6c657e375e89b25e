/*
 * Produces the fixed readings that one simulated probe press delivers for a command code.
 * NextPress picks the case, appends readings in order through AddHit or AddPosition and returns
 * the press by value. Set indexes, a point counter and a ball centre persist between calls, so
 * what a press gives depends on the presses before it, and users of g_hitSimulator share that
 * progress. CompletesAfterTestPress reads none of this state.
 */
#include "machine/measure/hit_simulator.h"

#include <array>

CHitSimulator g_hitSimulator;

namespace {

using P3 = std::array<double, 3>;

constexpr P3 kUp = {0.0, 0.0, 1.0};
constexpr P3 kNone = {0.0, 0.0, 0.0};

void AddHit(SSimulatedPress& press, const P3& point, const P3& direction, double angle = 0.0)
{
    SSimulatedReading r;
    for (int i = 0; i < 3; ++i) {
        r.point[i] = point[i];
        r.direction[i] = direction[i];
    }
    r.rotaryAngle = angle;
    press.readings.push_back(r);
}

void AddPosition(SSimulatedPress& press, const P3& point)
{
    SSimulatedReading r;
    r.isPosition = true;
    for (int i = 0; i < 3; ++i)
        r.point[i] = point[i];
    press.readings.push_back(r);
}

// Next index of a cycle of n sets.
int Advance(int& set, int n)
{
    // Returns the index before stepping: with set = 12 and n = 13 the caller gets 12 and set
    // becomes 0.
    const int current = set;
    set = (set + 1) % n;
    return current;
}

constexpr P3 kNoCommandHits[13] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 1},
                                   {6, 5, 1}, {6, 6, 1}, {5, 6, 1}, {2, 3, 1.5}, {2, 3, 2.5},
                                   {2.5, 3, 2}, {2, 5, 1.5}, {2, 5, 2.5}};
constexpr P3 kRadialContourHits[4] = {{3, 1, 0.23}, {2, 0, 0.26}, {2, 2, 0.27}, {1, 1, 0.29}};
constexpr P3 kOvalSlotHits[6] = {{1, 1, 0}, {1.5, 0.5, 0}, {1, 0, 0}, {-1, 1, 0}, {-1.5, 0.5, 0}, {-1, 0, 0}};
constexpr P3 kPointHits[5] = {{1, 1, 0.5}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1.5}, {1, 1, 1}};
constexpr P3 kCylinderHits[6] = {{2.875, 1.5, 0}, {3.125, 1.25, 0}, {3.125, 1.75, 0},
                                 {2.875, 1.5, 1}, {3.125, 1.25, 1}, {3.125, 1.75, 1}};
constexpr P3 kConeHits[3][7] = {
    {{1, 0, 1}, {3, 0, 1}, {2, 1, 1}, {1.5, 0, 1.2}, {2.5, 0, 1.2}, {2, 0.5, 1.2}, {2, -0.5, 1.2}},
    {{5.4, 0, 0.05773503799010271},
     {5, 0.4, 0.05773503799010271},
     {4.6, 0, 0.05773503799010271},
     {5.2, 0, 0.17320506647304512},
     {5, 0.2, 0.17320506647304512},
     {4.8, 0, 0.17320506647304512},
     {5, -0.2, 0.17320506647304512}},
    {{0, 0.25, 0.35}, {0.4, 0.25, 0.35}, {0, 0.25, -0.35}, {0.5, 0, 0}, {0, 0, 0.5}, {-0.5, 0, 0}, {0, 0, -0.5}},
};

// The six hits of a ball about its centre: four round the equator, the pole and one near
// the other pole.
void AddBallHits(SSimulatedPress& press, const double c[3])
{
    constexpr P3 kOffsets[6] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0.001, 0, -1}};
    for (const P3& o : kOffsets)
        AddHit(press, {c[0] + o[0], c[1] + o[1], c[2] + o[2]}, kNone);
}

} // namespace

SSimulatedPress CHitSimulator::NextPress(int command)
{
    SSimulatedPress press;
    switch (command) {
    case 0:
    case 166:
        // Codes 0 and 166 share one index, so a press under either moves both on. The 13 must not
        // exceed the table's length, or the index would run past its end.
        AddHit(press, kNoCommandHits[Advance(m_noCommandSet, 13)], kUp);
        break;
    case 77:
        AddHit(press, kRadialContourHits[Advance(m_radialContourSet, 4)], kUp);
        break;
    case 83:
        press.requiredHits = 6;
        // Gives the whole table in one press; command 441 hands out the same points singly and
        // keeps its own index.
        for (const P3& p : kOvalSlotHits)
            AddHit(press, p, kNone);
        break;
    case 149:
        // A shallow ripple along X: z alternates in sign and shrinks every second point.
        for (int i = 0; i < 17; ++i) {
            // Integer division gives pairs of points one size: 0.001 for i = 0 and 1, 0.0009 for 2
            // and 3, down to 0.0003 for 14 and 15. The last point lies at zero.
            const double size = 0.001 - 0.0001 * (i / 2);
            const double z = i == 16 ? 0.0 : (i % 2 == 0 ? -size : size);
            AddHit(press, {2.9 - 0.05 * i, 0.25, z}, kUp);
        }
        break;
    case 211:
    case 212:
    case 10050:
        // The counter is also written by the ball and default cases, so it is checked before it
        // indexes the five points.
        if (m_pointCounter < 0 || m_pointCounter > 4)
            m_pointCounter = 0;
        AddHit(press, kPointHits[m_pointCounter], kNone);
        m_pointCounter = static_cast<std::int16_t>((m_pointCounter + 1) % 5);
        break;
    case 264:
    case 265:
    case 286:
    case 288:
        // These codes return a press without readings; falling to the default would add a hit and
        // change the point counter.
        break;
    case 297:
        AddHit(press, {0.75, 0.251, 0.25}, kUp);
        break;
    case 278:
    case 10017:
        AddBallHits(press, m_ballCentre);
        // Moved after the hits are made, for the next press. The hits reach 1 from the centre, so
        // a step of 2.25 keeps neighbouring balls 0.25 apart.
        m_ballCentre[0] += 2.25;
        break;
    case 342:
        for (const P3& p : {P3{1, 0, 0}, P3{0.5, -3, 0}, P3{2, 0, 0}, P3{2.5, -3, 0}})
            AddHit(press, p, kNone);
        break;
    case 441:
        AddHit(press, kOvalSlotHits[Advance(m_ovalSlotSet, 6)], kNone);
        break;
    case 711: {
        // Start alternates between 0 and 4, so two presses give X from 0 to 7 without a repeat.
        const double start = 4.0 * Advance(m_tracingSet, 2);
        for (int i = 0; i < 4; ++i)
            AddPosition(press, {start + i, start + i + 1, start + i + 2});
        break;
    }
    case 10052:
    case 10053: {
        press.requiredHits = 2;
        const bool second = Advance(m_lineSet, 2) == 1;
        AddHit(press, {second ? 3.0 : 1.0, 0, 1.5}, kNone);
        AddHit(press, {second ? 4.0 : 0.0, 0, 2.5}, kNone);
        break;
    }
    case 10054:
    case 10055:
        press.requiredHits = 4;
        // Restarts the row of balls at X = 0; the Y and Z reached so far are kept.
        m_ballCentre[0] = 0.0;
        for (const P3& p : {P3{0.25, 0, 0}, P3{0, 0.25, 0}, P3{-0.25, 0, 0}, P3{0, -0.25, 0}})
            AddHit(press, p, kNone);
        break;
    case 10056:
    case 10057:
        if (Advance(m_planeSet, 2) == 0) {
            press.requiredHits = 10;
            constexpr P3 kHits[10] = {{0, 0, 1}, {0, 2, 1}, {1, 1, 1.001}, {2, 2, 1}, {2, 0, 1},
                                      {0, 0, 1}, {0, 2, 1}, {1, 1, 0.999}, {2, 2, 1}, {2, 0, 1}};
            // Both halves visit the same five places and differ only in the middle height, 1.001
            // against 0.999. The first three hits of each half carry rotary angle 1, the other two
            // 0.
            for (int i = 0; i < 10; ++i)
                AddHit(press, kHits[i], kNone, i < 3 || (i >= 5 && i < 8) ? 1.0 : 0.0);
        } else {
            AddHit(press, {0, 0, 0.5}, kNone, 1.0);
            AddHit(press, {0, 1, 0.5}, kNone, 1.0);
            AddHit(press, {1, 1, 0.5}, kNone);
            AddHit(press, {1, 0, 0.5}, kNone);
        }
        break;
    case 10058:
    case 10059:
        AddBallHits(press, m_ballCentre);
        m_ballCentre[0] += 2.25;
        m_ballCentre[1] += 0.25;
        m_ballCentre[2] += 0.125;
        m_pointCounter = static_cast<std::int16_t>(m_pointCounter >= 2 || m_pointCounter < 0 ? 0 : m_pointCounter + 1);
        break;
    case 10060:
    case 10061:
        for (const P3& p : kCylinderHits)
            AddHit(press, p, kNone);
        break;
    case 10062:
    case 10063:
        for (const P3& p : kConeHits[Advance(m_coneSet, 3)])
            AddHit(press, p, kNone);
        break;
    default:
        m_pointCounter = 0;
        AddHit(press, {0.751, 0.251, 0.25}, kNone);
        // The next point press therefore starts from the second entry of kPointHits.
        m_pointCounter = 1;
        break;
    }
    return press;
}

bool CompletesAfterTestPress(int command)
{
    switch (command) {
    case 77: case 441: case 526: case 711: case 10017: case 10050:
        return false;
    default:
        // The codes 10054 to 10063 are refused as a range, so 10053 gives true and 10054 false.
        return command < 10054 || command > 10063;
    }
}
