// What the editing commands ask of the program around them besides the shared services and
// the motion service: the measurement in progress, the results list's selection, the
// insertion-mode keys and message, and the run. The shell implements it over the main
// frame; tests script one.
#pragma once
#include <cstdint>

class IEditingHost {
public:
    virtual ~IEditingHost() = default;

    /// Drops any measurement in progress without completing it and empties the hit list;
    /// the next command takes one hit.
    virtual void AbandonMeasurement() = 0;
    /// Shows that an insertion is active: the reduced keys, the feature palette's pictures
    /// and the two-line message "Insertion Mode Activated".
    virtual void ShowInsertionMode() = 0;
    /// Ends the insertion mode's keys and message again (Esc).
    virtual void EndInsertionMode() = 0;
    /// Undo becomes the last command and no command is current.
    virtual void RecordUndoAsLastCommand() = 0;
    /// The feature number selected in the results list; 0 when none.
    [[nodiscard]] virtual std::int32_t GetSelectedResultFeature() = 0;
    /// A motorised probe head is fitted.
    [[nodiscard]] virtual bool HasMotorisedHead() = 0;
};
