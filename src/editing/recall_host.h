// What the recall commands ask of the program around them besides the shared services:
// the operator's choices that have their own dialogs (the plane pad, the pierce axis, the
// recall dialog, the tolerance sheet), the hits and the command being measured, and the
// run. The shell implements it over the main frame; tests script one.
#pragma once

#include <functional>

class ent_tp;

/// What recalling feature `number` with `choice` would make, owned by the caller; null for
/// nothing.
using RecalledFeatureMaker = std::function<ent_tp*(int number, int choice)>;

/// What the operator chose in the recall dialog.
struct RecallChoice {
    int number = 0;  ///< the feature to recall
    int choice = 0;  ///< 0..3 the option (axis, plane or 3-D), 4..7 a tangent point; -1 none
};

class IRecallHost {
public:
    virtual ~IRecallHost() = default;

    /// The recall dialog over features 1 .. last, its recall changes shown from what
    /// `recalled` makes; false when cancelled.
    [[nodiscard]] virtual bool RunRecallDialog(int lastNumber, RecallChoice& choice,
                                               const RecalledFeatureMaker& recalled) = 0;
    /// The plane pad: 'A', 'B' or 'C' (planeKeys false: '2', '4', '6' or '9' with the 3-D
    /// key); false when cancelled.
    [[nodiscard]] virtual bool AskPlaneKey(bool planeKeys, char& key) = 0;
    /// The "Select Axis" dialog over the intercepts (inches); an axis whose flag is set
    /// cannot be chosen; a line's buttons are labelled for its working plane `linePlane`.
    /// Returns the axis code ('6', '9' or '8'), 0 when the operator took no axis (Enter),
    /// -1 when the dialog was cancelled.
    [[nodiscard]] virtual int AskPierceAxisOverIntercepts(const double intercepts[3], const double flags[3],
                                                          bool plane, char linePlane) = 0;
    /// The command being measured becomes the id (0: none); the hits are emptied.
    virtual void BeginCommand(int command) = 0;
};
