// "Test": fixed sets of synthetic controller readings, chosen by the current command, so
// that features of every kind can be measured without a machine. Successive presses walk
// through alternative sets. The state lives as long as the program and is never reset
// by it (new programs included).
#pragma once
#include <cstdint>
#include <vector>

/// One reading as the controller would report it (inches, machine coordinates).
struct SSimulatedReading {
    bool isPosition = false;           ///< a position event; otherwise a probe hit (code 1)
    double point[3] = {0.0, 0.0, 0.0};
    double rotaryAngle = 0.0;          ///< degrees
    double direction[3] = {0.0, 0.0, 0.0}; ///< probing direction of a hit
};

/// What one press sends.
struct SSimulatedPress {
    int requiredHits = -1;             ///< set before the first reading; -1 leaves it
    std::vector<SSimulatedReading> readings;
};

class CHitSimulator {
public:
    /// The readings of the next press under the command, advancing its set.
    [[nodiscard]] SSimulatedPress NextPress(int command);
    /// Back to the start state (tests).
    void Reset() { *this = CHitSimulator(); }

    int m_noCommandSet = 0;            ///< next set of each family
    int m_radialContourSet = 0;
    int m_tracingSet = 0;
    int m_ovalSlotSet = 0;
    int m_lineSet = 0;
    int m_planeSet = 0;
    int m_coneSet = 0;
    std::int16_t m_pointCounter = 0;   ///< shared by the point and sphere commands and the rest
    double m_ballCentre[3] = {0.0, 0.0, 0.0}; ///< centre of the next sphere or ball
};

/// The program's simulator.
extern CHitSimulator g_hitSimulator;

/// Whether a completion follows a press under the command (read after the readings were
/// handled): not for 77, 441, 526, 711, 10017, 10050 and 10054 to 10063.
[[nodiscard]] bool CompletesAfterTestPress(int command);
