// The kernel context: the one object every construction is made in. It carries the
// tolerances the constructions use; the main frame owns one for the program's life.
#pragma once

class IwContext {
public:
    IwContext() = default;
    IwContext(const IwContext&) = delete;
    IwContext& operator=(const IwContext&) = delete;

    /// Points closer than this are the same point (inches).
    [[nodiscard]] double GetPointTolerance() const { return m_pointTolerance; }

private:
    double m_pointTolerance = 1e-7;
};
