// What follows the hits of the measuring session: any observer, and the live "Feature
// Profile" window (dialog 819), whose presence also changes what the prompt counts.
#pragma once
#include "model/hit_tp.h"

#include <span>

class IHitObserver {
public:
    virtual ~IHitObserver() = default;
    /// The session published its hits: one was taken and handled, taken back, or the
    /// hits were thrown away. Machine coordinates, inches.
    virtual void OnHitsChanged(std::span<const hit_tp> hits) = 0;
};

/// The live feature profile. While one follows the session, the hits-to-go display
/// counts the hits taken instead.
class CProfiler : public IHitObserver {
public:
    /// Rebuilds the live profile from the current hits (keepData false) and repaints.
    virtual void UpdateProfile(bool keepData) = 0;
    void OnHitsChanged(std::span<const hit_tp>) override { UpdateProfile(false); }
};
