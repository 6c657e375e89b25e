// What the library area asks of the program around it, apart from the shared services:
// the stylus, the coordinate-system commands that rebuild an inserted alignment, and the
// views that show the program.
#pragma once

class ent_tp;

class ILibraryHost {
public:
    virtual ~ILibraryHost() = default;
    /// Makes the stylus of that number the active one.
    virtual void ActivateStylus(int probeNumber) = 0;
    /// Replays a coordinate-system step (sub-ids 101 to 139) through the PCS commands.
    virtual void ReplayPcsStep(const ent_tp& step) = 0;
    /// The results list and the graphic window show the program again.
    virtual void ProgramChanged() = 0;
};
