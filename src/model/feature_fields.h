// What the feature creators of the feature store take: one struct per kind, each with the
// fields every geometric feature carries. Positions in inches, machine coordinates unless
// said; a null position pointer leaves that part of the record zero.
#pragma once
#include "model/flag_words.h"

#include <cstdint>

class IHitSource;

/// The fields every geometric creator sets the same way.
struct FeatureFields {
    std::int16_t number = 0;           ///< 0 takes the next number
    std::int16_t referenceNumber = 0;
    std::int16_t pcs = 0;              ///< part coordinate system of the report location
    char creationCode = 0;             ///< 'M' measured, 'F' fitted, 'C' constructed, 'R' reference ...
    char planeCode = 0;
    char axisCode = 0;
    char sizeCode = 0;                 ///< circles, spheres, cylinders and cones
    Bitflags format;                   ///< the record's format word; bit 4: stored from hits
    IHitSource* hits = nullptr;        ///< taken into the record when it is stored from hits
    const double* location = nullptr;  ///< report location, in the PCS
};

struct PointFields : FeatureFields {
    const double* first = nullptr;     ///< the compensated point
    const double* second = nullptr;    ///< the surface point
    const double* direction = nullptr; ///< approach direction
    std::int32_t subtype = 0;          ///< command that measured it
};

struct DigitizedPointsFields : FeatureFields {
    const double* vector = nullptr;
};

/// A line (first and second point) or a plane (point and normal).
struct LineFields : FeatureFields {
    std::int16_t kind = 0;             ///< Kind::Line or Kind::Plane
    const double* first = nullptr;
    const double* second = nullptr;
    char directionCode = 0;            ///< axis whose pierce point it reports ('6', '9', '8'; 0 none)
    char approach = 0;                 ///< approach the hits were taken with, kept as the axis code
};

struct PlaneFields : FeatureFields {
    const double* point = nullptr;
    const double* normal = nullptr;
    char directionCode = 0;            ///< axis whose pierce point it reports ('6', '9', '8'; 0 none)
    char approach = 0;                 ///< approach the hits were taken with, kept as the axis code
};

struct AngleFields : FeatureFields {
    double angle = 0.0;                ///< radians
};

/// The distance vector is also the report location.
struct DistanceFields : FeatureFields {
    const double* distance = nullptr;
};

/// A circle or a thread location.
struct CircleFields : FeatureFields {
    std::int16_t kind = 0;             ///< Kind::Circle or Kind::ThreadLocation
    const double* centre = nullptr;
    const double* normal = nullptr;
    double radius = 0.0;
    double startAngle = 0.0;           ///< radians, wrapped into [0, 2 pi)
    double secondAngle = 0.0;          ///< radians
    std::int16_t count = 0;
};

struct ConeFields : FeatureFields {
    const double* axisPoint1 = nullptr;
    const double* axisPoint2 = nullptr;
    double radius1 = 0.0;
    double radius2 = 0.0;
    double includedAngle = 0.0;        ///< degrees
};

struct SphereFields : FeatureFields {
    const double* centre = nullptr;
    double radius = 0.0;
};

struct CylinderFields : FeatureFields {
    const double* axisPoint1 = nullptr;
    const double* axisPoint2 = nullptr;
    double radius = 0.0;
};
