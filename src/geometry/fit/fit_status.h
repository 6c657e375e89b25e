// How a fit ended: the one status every fit of the geometry area returns, so that a
// caller tells "too few points" from "no such shape" without knowing the fit.
#pragma once

enum class FitStatus {
    Fitted,       ///< the outputs were written
    TooFewPoints, ///< fewer points than the shape needs
    Degenerate,   ///< the points do not fix the shape: coincident, on a line, singular system
    NotConverged, ///< the iteration gave up or ran out of passes
};

/// "Fitted", "TooFewPoints", "Degenerate" or "NotConverged": for logs and test output.
[[nodiscard]] constexpr const char* FitStatusName(FitStatus status)
{
    switch (status) {
    case FitStatus::Fitted:
        return "Fitted";
    case FitStatus::TooFewPoints:
        return "TooFewPoints";
    case FitStatus::Degenerate:
        return "Degenerate";
    case FitStatus::NotConverged:
        return "NotConverged";
    }
    return "?";
}
