// The data of the feature profile plot: each point's coordinates in the frame used, its
// deviation along the deviation axis, its state against the profile limits and its place
// in the plot area, with the counts, the extremes and the plot mapping. No window needed.
#pragma once
#include "model/vec3.h"

#include <span>
#include <string>
#include <vector>

/// A point's state in the plot.
enum ProfilePointState { kStateHighest = 1, kStateExceedsHigh = 2, kStateLowest = 3, kStateExceedsLow = 4,
                         kStateInProfile = 5 };

struct PlotPoint {
    double x = 0.0;         ///< position in the plot area, logical units
    double y = 0.0;
    double coords[3] = {};  ///< in the frame used, display units
    double deviation = 0.0; ///< along the deviation axis, inches
    int state = kStateInProfile;
    int order = 0;          ///< 1-based
};

struct ProfileSetup {
    bool planar = false;    ///< points taken in the profile frame and tested against the limits
    Vec3 tipOffset;         ///< added to each point of a planar profile
    short currentPcs = 0;
    bool normalView = true; ///< "Feature Normal": the view and the deviation axis follow viewCode
    char viewCode = '2';
    int deviationAxis = 2;  ///< used as given unless normalView
    double upperLimit = 0.001;
    double lowerLimit = -0.001;
    double unitFactor = 1.0;
    int plotWidth = 0;      ///< plot area, logical units
    int plotHeight = 0;
};

struct ProfileData {
    std::vector<PlotPoint> points;
    int lowOutCount = 0;
    int highOutCount = 0;
    int highestIndex = 0;
    int lowestIndex = 0;
    double deviationSum = 0.0;
    int deviationAxis = 2;
    bool verticalDeviation = true; ///< deviations run up the plot
    int hAxis = 0;
    int vAxis = 1;
    std::string hLabel = "+ X";
    std::string vLabel = "+ Y";
    int plotSize = 0;       ///< side of the largest square in the plot area
    int scaleBarLength = 0; ///< a quarter of the larger data extent, logical units
    double quarter = 0.0;   ///< that quarter in inches
};

/// Builds the plot data of the points (machine coordinates, inches). Planar profiles
/// take each point plus the tip offset into PCS 404, else into the current PCS.
[[nodiscard]] ProfileData BuildProfileData(std::span<const Vec3> points, const ProfileSetup& setup);

/// Logical units per inch of deviation for tails and limit lines; 0 when both limits are
/// 0 or there is nothing to scale, and then no tails or limit lines are drawn.
[[nodiscard]] double ComputeTailScale(int plotSize, double upperLimit, double lowerLimit, int tailLength);

/// Whether tails make sense in the view: a chosen view whose viewing axis is not the
/// deviation axis.
[[nodiscard]] bool TailsPossible(bool normalView, char viewCode, int deviationAxis);
