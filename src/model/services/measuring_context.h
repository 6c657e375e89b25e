// What the next feature is measured with: the codes the operator chose (or a run step set)
// and the computations read. The measuring session owns the one instance; the areas reach it
// through IMeasuredCommand::Measuring(), so each session (and each test's) starts from these values.
#pragma once

struct MeasuringContext {
    bool inside = false;    ///< the feature is internal (a bore)
    bool radius = false;    ///< circles report their radius rather than their diameter
    int constructCount = 0; ///< source features of the construction in progress

    /// Axis whose pierce point the next line or plane reports ('6' X, '9' Y, '8' Z; a
    /// letter for a line through a base plane; 0 none), stored as the record's direction code.
    [[nodiscard]] char LineAxis() const { return m_lineAxis; }
    /// The operator (pierce-axis dialog, number pad) or a stored step chose the axis.
    void ChooseLineAxis(char code) { m_lineAxis = code; }

private:
    char m_lineAxis = 0;
};
