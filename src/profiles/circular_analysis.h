// The circular profile analysis: each hit of a circle as a radial deviation from the
// fitted circle (and from the nominal circle when a size tolerance is known), sorted by
// angle, with the smallest, mean and largest radial distances and the result table.
// Lengths in the feature's display units.
#pragma once
#include <span>
#include <string>
#include <vector>

class ent_tp;

/// One hit in the two plane axes, display units, with the radius of the tip it was taken
/// with (display units; 0 for a tip the stylus database does not hold).
struct CircularHit {
    double u = 0.0;
    double v = 0.0;
    double tipRadius = 0.0;
};

struct CircularGeometry {
    bool inside = false;          ///< a bore: tips compensate outward
    bool hasSizeTol = false;
    double actualCentre[2] = {};
    double nominalCentre[2] = {};
    double actualRadius = 0.0;
    double nominalRadius = 0.0;
};

struct CircularProfilePoint {
    double dirNominal[2] = {};
    double dirActual[2] = {};
    double devNominal = 0.0;
    double devActual = 0.0;
    double rawActual = 0.0;  ///< distance of the tip-compensated hit from the fitted centre
    double rawNominal = 0.0; ///< and from the nominal centre
};

struct RadialStats {
    double rMin = 0.0;
    double rBar = 0.0;
    double rMax = 0.0;
};

struct CircularPoints {
    std::vector<CircularProfilePoint> points; ///< sorted by angle about the fitted centre
    int minIndex = 0;
    int maxIndex = 0;
    RadialStats aboutFit;
    RadialStats aboutNominal;
};

/// Deviations and radial statistics of the hits. Each hit is compensated by its own tip
/// before any statistic is taken. No hits: empty points and zero statistics.
[[nodiscard]] CircularPoints AnalyzeCircularHits(std::span<const CircularHit> hits, const CircularGeometry& geometry);

/// 10 for n <= 10; otherwise the nearest multiple of 10, a remainder of 5 rounding up.
[[nodiscard]] int RoundToTen(double n);

/// The "Dev. Tol." text of actual a against nominal n with limits plus and minus (minus
/// negative): the excess as a number beyond a limit, else bars "+" to "++++" / "-" to "----".
/// angle: the excess is an angle text with those decimals and format flags.
[[nodiscard]] std::string DevTolText(double a, double n, double plus, double minus, int precision);

/// The automatic super elevation: the magnified band takes about a fifth of the plot
/// radius half (logical units). A band of no width gives 10.
[[nodiscard]] double InitialSuperElevation(int half, const CircularGeometry& geometry, double plusTol,
                                           double minusTol, std::span<const CircularProfilePoint> points);
/// The largest super elevation: 10 for a minus limit of 0 or above.
[[nodiscard]] double MaxSuperElevation(double nominalRadius, double minusTol);

/// Everything the circular profile dialog shows of a feature.
struct CircularAnalysis {
    CircularGeometry geometry;
    CircularPoints data;
    bool hasNominalCentre = false;
    bool radiusForm = false;
    double plusTol = 0.0;  ///< diameter limits for a diameter-form feature
    double minusTol = 0.0;
    std::string description;
    std::string rowLabels[4];
    std::string table[3][6]; ///< Actual, Dev. Tol., Dev. Nom., Nominal, Tol. Plus, Tol. Minus
    std::string circularity;
    int precision = 4;
};

/// The analysis of a circle or thread location: false (and the message to show) for no
/// feature, another kind, a plane code other than '2', '4', '6', or no hits.
[[nodiscard]] bool AnalyzeCircularFeature(const ent_tp* feature, CircularAnalysis& out);
