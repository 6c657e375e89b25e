// What the profile viewers need of the main window beyond the shared services: the keyboard
// focus and the 3-D view's profile display. The shell implements it; tests
// script one.
#pragma once
#include "model/hit_tp.h"

#include <span>
#include <string>

class IWhiskerDisplay;
class FeatureStore;
class ent_tp;

class IProfileHost {
public:
    virtual ~IProfileHost() = default;
    /// Gives the keyboard focus back to the main window.
    virtual void FocusMainWindow() = 0;
    /// The 3-D view's profile display that the Profile Evaluator drives; null without one.
    [[nodiscard]] virtual IWhiskerDisplay* WhiskerDisplay() = 0;
};

class IMeasuringSession;
class CProfiler;

/// What the profile commands need beyond the viewers' host: the measuring session the
/// live viewer follows and the main window's one viewer.
class IProfileCommandsHost : public IProfileHost {
public:
    /// The session whose hits the live viewer follows; null without one.
    [[nodiscard]] virtual IMeasuringSession* Session() = 0;
    /// The main window's viewer: at most one; the frame may delete it.
    [[nodiscard]] virtual CProfiler*& ProfilerSlot() = 0;
    /// Asks for a feature number, 1 to last, the last preselected; false when cancelled.
    [[nodiscard]] virtual bool AskFeatureNumber(int last, int& number) = 0;
};
