// The kind-specific geometry block of a feature record: 272 bytes whose layout depends
// on the record's kind. Each layout is a plain struct at the byte positions of the file
// format; the block is a union of them (type punning through a union is defined by g++).
#pragma once
#include <cstddef>
#include <cstdint>

/// Point (kind 1) and digitized point cloud (83): 88 bytes.
struct PointGeometry {
    double direction[3];  ///< direction vector; for a cloud, bytes 24.. hold the caller's vector
    double position[3];   ///< first position, machine coordinates
    double position2[3];  ///< second position, machine coordinates
    std::uint8_t mark;    ///< set by the intersection construction (0 when stored)
    std::uint8_t unused[7];
    double markValue;     ///< kept by the intersection construction
};

/// Line (2): start and end point, machine coordinates. Plane (8): point and normal. 56 bytes.
struct LineGeometry {
    double start[3];
    double end[3];
    std::uint8_t unused[8];
};

struct PlaneGeometry {
    double point[3];
    double normal[3];
    std::uint8_t unused[8];
};

/// Circle (4) and thread location (84): 80 bytes.
struct CircleGeometry {
    double normal[3];
    double centre[3];     ///< machine coordinates
    double startAngle;    ///< radians, 0 to 2 pi
    double secondAngle;   ///< radians
    double radius;        ///< positive
    std::int16_t count;
    char sizeMode;        ///< '4' and '8' are radius forms
    std::uint8_t unused[5];
};

/// Cylinder (16): 64 bytes.
struct CylinderGeometry {
    double axisPoint1[3];
    double axisPoint2[3];
    double radius;
    char sizeMode;
    std::uint8_t unused[7];
};

/// Cone (32): 96 bytes.
struct ConeGeometry {
    double axisPoint1[3];
    double axisPoint2[3];
    double radius1;        ///< radius at the first axis point
    double radius2;        ///< radius at the second axis point
    char sizeMode;
    std::uint8_t unused1[7];
    double includedAngle;  ///< degrees
    std::int32_t formCode; ///< 0 reference circle, 1 gauge offset, 2 gauge radius, 3 apex
    std::uint8_t unused2[4];
    double gaugeValue;
};

/// Sphere (64): 40 bytes.
struct SphereGeometry {
    double centre[3];
    double radius;
    char sizeMode;
    std::uint8_t unused[7];
};

/// Angle (65): 8 bytes. Distance (68): 24 bytes.
struct AngleGeometry {
    double angle;
};

struct DistanceGeometry {
    double vector[3];
};

/// Program step (1024): 272 bytes.
struct StepGeometry {
    std::uint8_t unused[4];
    std::int16_t subId;
    std::int16_t value;
    char text[264];       ///< zero-terminated; tolerance result steps keep numbers from 216 on
};

/// Stylus change (2048): 104 bytes.
struct StylusChangeGeometry {
    std::int16_t tipNumber;
    std::uint8_t unused1[30];
    double tipDiameter;
    std::uint8_t unused2[40];
    double headAngleA;    ///< -999.0 = not set
    double headAngleB;
    std::int16_t rack1;   ///< -1 = none
    std::int16_t rack2;
    std::uint8_t unused3[4];
};

/// Four-point intersect, oval slot and slot/web (4096): 56 bytes.
struct SlotGeometry {
    char approach1;
    char approach2;
    std::uint8_t unused[6];
    double span[3];       ///< in the feature's PCS
    double point[3];      ///< machine coordinates
};

/// Coordinate-system state step of older programs (8192): 6 bytes.
struct PcsStateGeometry {
    std::int16_t activePcs;
    std::int16_t currentPcs;
    std::int16_t displayMode;
};

/// Version record (16384): 36 bytes.
struct VersionGeometry {
    char marker[12];      ///< "583027"
    char lock[24];        ///< part-program lock; "~" when none
};

union GeometryBlock {
    std::uint8_t bytes[272];
    PointGeometry point;
    LineGeometry line;
    PlaneGeometry plane;
    CircleGeometry circle;
    CylinderGeometry cylinder;
    ConeGeometry cone;
    SphereGeometry sphere;
    AngleGeometry angle;
    DistanceGeometry distance;
    StepGeometry step;
    StylusChangeGeometry stylus;
    SlotGeometry slot;
    PcsStateGeometry pcsState;
    VersionGeometry version;
};

static_assert(sizeof(PointGeometry) == 88 && offsetof(PointGeometry, mark) == 72 && offsetof(PointGeometry, markValue) == 80);
static_assert(sizeof(LineGeometry) == 56 && sizeof(PlaneGeometry) == 56);
static_assert(sizeof(CircleGeometry) == 80 && offsetof(CircleGeometry, count) == 72 && offsetof(CircleGeometry, sizeMode) == 74);
static_assert(sizeof(CylinderGeometry) == 64 && offsetof(CylinderGeometry, sizeMode) == 56);
static_assert(sizeof(ConeGeometry) == 96 && offsetof(ConeGeometry, includedAngle) == 72
              && offsetof(ConeGeometry, formCode) == 80 && offsetof(ConeGeometry, gaugeValue) == 88);
static_assert(sizeof(SphereGeometry) == 40 && offsetof(SphereGeometry, sizeMode) == 32);
static_assert(sizeof(StepGeometry) == 272 && offsetof(StepGeometry, subId) == 4 && offsetof(StepGeometry, text) == 8);
static_assert(sizeof(StylusChangeGeometry) == 104 && offsetof(StylusChangeGeometry, tipDiameter) == 32
              && offsetof(StylusChangeGeometry, headAngleA) == 80 && offsetof(StylusChangeGeometry, rack1) == 96);
static_assert(sizeof(SlotGeometry) == 56 && offsetof(SlotGeometry, span) == 8 && offsetof(SlotGeometry, point) == 32);
static_assert(sizeof(PcsStateGeometry) == 6 && sizeof(VersionGeometry) == 36);
static_assert(sizeof(GeometryBlock) == 272);
