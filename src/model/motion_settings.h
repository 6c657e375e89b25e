// The machine's motion settings: the DCC stand-off and over-travel distances, the vector
// points' stand-off, the traverse and probing speeds, motion blending, the beeper and the
// non-linear axis compensation switch. Lengths in inches, speeds in inches per second.
// The run-time settings load and save them; the settings dialogs, the operator's value
// entries and the motion attributes of a taught path change them through the methods below.
#pragma once

class CPmacAttrib;

class MotionSettings {
public:
    [[nodiscard]] double StandOff() const { return m_standOff; }
    [[nodiscard]] double VectorPointStandOff() const { return m_vectorPointStandOff; }
    [[nodiscard]] double OverTravel() const { return m_overTravel; }
    [[nodiscard]] double TraverseSpeed() const { return m_traverseSpeed; }
    [[nodiscard]] double ProbingSpeed() const { return m_probingSpeed; }
    [[nodiscard]] bool Blending() const { return m_blending; }
    [[nodiscard]] bool BeeperOn() const { return m_beeperOn; }
    [[nodiscard]] bool NonLinearCompensation() const { return m_nonLinearCompensation; }

    void SetStandOff(double inches) { m_standOff = inches; }
    void SetVectorPointStandOff(double inches) { m_vectorPointStandOff = inches; }
    void SetOverTravel(double inches) { m_overTravel = inches; }
    void SetTraverseSpeed(double speed) { m_traverseSpeed = speed; }
    void SetProbingSpeed(double speed) { m_probingSpeed = speed; }
    void SetBlending(bool on) { m_blending = on; }
    void SetBeeperOn(bool on) { m_beeperOn = on; }
    void ToggleBeeper() { m_beeperOn = !m_beeperOn; }
    void SetNonLinearCompensation(bool on) { m_nonLinearCompensation = on; }

    /// A motion attribute of a path being driven takes effect: its over-travel and its
    /// blending (any non-zero blend is on) hold from here on. Its speeds go to the
    /// controller, not here.
    void FollowAttributes(const CPmacAttrib& attributes);
    /// The attribute a new motion-path step records: the current speeds, distances and
    /// blending (1 on, 0 off).
    void FillAttributes(CPmacAttrib& attributes) const;

    /// "StandOff", "OverTravel", "Traverse Speed", "Probing Speed" and "Blending" of
    /// "DCC Settings", and "Vec Point SO" of "SYSTEM SETTINGS".
    void LoadDccFromProfile();
    /// Writes the five "DCC Settings" entries in that order; a refused write shows in the
    /// caller's batch.
    void WriteDccToProfile() const;

    /// Back to the start values (all 0, all off).
    void Reset() { *this = MotionSettings(); }

private:
    double m_standOff = 0.0;
    double m_vectorPointStandOff = 0.0;
    double m_overTravel = 0.0;
    double m_traverseSpeed = 0.0;
    double m_probingSpeed = 0.0;
    bool m_blending = false;
    bool m_beeperOn = false;
    bool m_nonLinearCompensation = false;
};
