// What the next feature is measured with: the codes the operator chose (or a run step set)
// and the computations read. The measuring session owns the one instance; the areas reach it
// through IMeasuredCommand::Measuring(), so each session (and each test's) starts from these values.
#pragma once

struct MeasuringContext {
    bool inside = false;    ///< the feature is internal (a bore)
    bool radius = false;    ///< circles report their radius rather than their diameter
    int constructCount = 0; ///< source features of the construction in progress
};
