// Every feature kind described once: the hits a measurement of it needs, the commands and
// the computation that complete it, its report lines and its characteristic values. The
// measuring, the run and the reports read these rows instead of switching on the kind, so
// a new kind is a row in feature_kinds.cpp and the functions it names.
#pragma once
#include "model/step_table.h"

#include <cstdint>
#include <span>

class ent_tp;

/// What a prompt names between "Measure" and the kind's word, and so which pad the
/// operator answers before the first hit.
enum class KindLabel : std::uint8_t {
    kNone,
    kApproach, ///< the approach direction (direction pad)
    kSizeMode, ///< the circle-size mode (size pad)
};

/// The computation that turns the hit list into the feature.
enum class KindFit : std::uint8_t { kNone, kPoint, kLine, kCircle, kPlane, kSphere, kCylinder, kCone, kCloud };

/// What a run takes over from a measured entry before measuring it again.
namespace kindrun {
inline constexpr unsigned kProbeDirection = 1u << 0; ///< the entry's axis code
inline constexpr unsigned kPlaneCode = 1u << 1;      ///< the entry's plane code
inline constexpr unsigned kProjection = 1u << 2;     ///< the plane it was projected on
inline constexpr unsigned kLineAxis = 1u << 3;       ///< the entry's direction code
inline constexpr unsigned kSizeMode = 1u << 4;       ///< inside/outside and radius/diameter
inline constexpr unsigned kTolerancing = 1u << 5;    ///< tolerancing on when it has tolerances
} // namespace kindrun

/// What other areas take a kind for: the lists, the exports, the library and the tolerances.
namespace kinduse {
inline constexpr unsigned kOwnPlaneCode = 1u << 0;   ///< a fitted shape: its plane code is its own
inline constexpr unsigned kLocatedShape = 1u << 1;   ///< a shape with a location and a frame (thread location too)
inline constexpr unsigned kMeasurable = 1u << 2;     ///< measured from hits; the creation code says whether it was
inline constexpr unsigned kRecalls = 1u << 3;        ///< a recalled record names its source by unique id
inline constexpr unsigned kNumbered = 1u << 4;       ///< counts towards the feature numbers when a program is read
inline constexpr unsigned kPointExport = 1u << 5;    ///< its hits go to the point exports
inline constexpr unsigned kFormTolerated = 1u << 6;  ///< takes a form tolerance
inline constexpr unsigned kFormToleratedOffAxis = 1u << 7; ///< takes one on plane codes 5 and A to D only
inline constexpr unsigned kSpatial = 1u << 8;        ///< has extent in all three axes
inline constexpr unsigned kSpatialIn3d = 1u << 9;    ///< spatial when projected on no plane (code 5)
inline constexpr unsigned kTruePosition = 1u << 10;  ///< has a true-position deviation
inline constexpr unsigned kPositionAngle = 1u << 11; ///< has a true-position angle
inline constexpr unsigned kMarksDeleted = 1u << 12;  ///< the operator may mark it deleted when the record allows
} // namespace kinduse

/// The items the results window's feature menu offers for every feature of a kind.
namespace kindmenu {
inline constexpr unsigned kCharacteristics = 1u << 0; ///< the characteristics, geometric or not
inline constexpr unsigned kClosesProfiler = 1u << 1;
inline constexpr unsigned kChangeHits = 1u << 2;
inline constexpr unsigned kDiameterArc = 1u << 3;     ///< diameter/radius and arc switches
inline constexpr unsigned kBuildVectors = 1u << 4;
inline constexpr unsigned kCirclePath = 1u << 5;      ///< edit the circle path (DCC only)
inline constexpr unsigned kLengthSwitch = 1u << 6;
inline constexpr unsigned kProfiler = 1u << 7;        ///< the profiler menu
inline constexpr unsigned kDataAttribute = 1u << 8;   ///< view the data attribute
} // namespace kindmenu

/// How a run carries out an entry of the kind.
enum class KindRun : std::uint8_t {
    kPassOver,     ///< goes on to the next entry
    kFeature,      ///< measured again, or replayed by the area that constructs or recalls it
    kStep,         ///< a program step: the step table names the area
    kStylusChange, ///< the area activates the tip; the run waits for a rack to load it
    kVersion,      ///< sets the report's out-of-tolerance filter
    kArea,         ///< replayed by the area, which may say it cannot
};

/// How the results list, the Feature Tags rows, the printed report blocks and the SPC
/// outputs present a kind; kinds presented alike share a value.
enum class KindResult : std::uint8_t {
    kNone,            ///< shows nothing
    kPoint,
    kLine,
    kCircle,
    kPlane,
    kCylinder,
    kCone,
    kSphere,
    kAngle,
    kDistance,
    kPointCloud,
    kPlanarProfile,   ///< a profile print step
    kCircularProfile, ///< a circular profile step
    kCadTransform,
    kStep,            ///< a program step: the step table says how its sub-id presents
    kStylusChange,
    kSlot,            ///< four-point intersect, oval slot or slot/web, by creation code
};

/// Where characteristic values 0 to 2 (the location) come from.
enum class KindLocation : std::uint8_t {
    kNone,
    kLocation,  ///< the stored location, in report units
    kPlanePcs,  ///< the plane's point in its PCS
};

struct FeatureKindInfo {
    std::int16_t kind;
    const char* name;

    // The record in the archive.
    std::uint16_t geometryBytes; ///< bytes of the geometry block a record of the kind carries
    unsigned geometrySchemas;    ///< bit n: the block is stored at schema n; 0: at every schema
    bool geometric;              ///< the record has fitted geometry

    // Hits needed.
    const char* hitsKey;     ///< "SYSTEM SETTINGS" entry with the hits a measurement takes; null: defaultHits
    int defaultHits;         ///< without that entry
    int leastHits;           ///< the least the operator may ask for in the multi-point form

    // Completion.
    unsigned measureCommand; ///< the command measuring it by hand; 0: none of its own
    unsigned multiCommand;   ///< the same with the number of hits asked
    unsigned runCommand;     ///< the command a run measures it with; 0: the run does not measure it
    unsigned wordId;         ///< string id of the kind's word in the measure prompts
    KindLabel measureLabel;  ///< the prompt (and pad) of a measurement by hand
    KindLabel runLabel;      ///< the prompt of a run
    bool choosesPlane;       ///< the projection plane is picked anew for each measurement
    KindFit fit;
    bool completionFits;     ///< the completion of a measurement by hand fits it from its hits
    unsigned guidanceId;     ///< caption of the guidance between a measurement's two ends; 0: none
    unsigned runTakes;       ///< kindrun bits

    // Result formatter.
    int (*reportLines)(const ent_tp& f, bool printed);
    KindResult result;
    int listFilter;          ///< `filterbit` the results list shows the kind under; -1: shown always
    bool statistics;         ///< its values go to the statistics database
    const char* tagDefaults; ///< the word its Feature Tags default keys begin with ("Cyl" in "Cyl Loc"); null: none

    // Characteristics.
    KindLocation location;
    double (*radius)(const ent_tp& f);                 ///< inches; null: the kind has no radius
    char (*sizeMode)(const ent_tp& f);                 ///< diameter or radius and how fitted; null: not round
    bool (*axis)(const ent_tp& f, double direction[3]); ///< machine frame, not unit; null: no axis

    // Replay.
    KindRun run;
    StepArea area;           ///< the area replaying entries of the kind; kNone: the run itself

    // Uses elsewhere.
    unsigned uses;           ///< kinduse bits
    int changeHitsLeast;     ///< the fewest hits Change Hits takes for a measured feature; 0: not offered
    int fitLeast;            ///< the fewest features a fit through features takes; 0: not fitted
    const char* exportGroup; ///< the Feature Type group of the export selector; null: the general group
    unsigned fitCommand;     ///< the command that fits it through features; 0: none
    std::uint32_t operandBit; ///< `kindmask` bit of the kind as a construction's operand; 0: none
    unsigned resultMenu;     ///< kindmenu bits
};

/// True for the kinds the reports pass over: no lines, no block.
[[nodiscard]] bool ReportsPassOver(const FeatureKindInfo& kind);

/// Every kind, in the order of the kind values.
[[nodiscard]] std::span<const FeatureKindInfo> FeatureKinds();
/// The kind's row; null for a value no row names.
[[nodiscard]] const FeatureKindInfo* FindFeatureKind(int kind);
/// True when the kind has a row and the row has every one of the kinduse bits.
[[nodiscard]] bool KindUses(int kind, unsigned bits);
/// True for a feature a form tolerance can be put on; a point only on plane codes 5 and A to D.
[[nodiscard]] bool TakesFormTolerance(const ent_tp& feature);
/// The kind a measure command (single or multi-point form) measures; null for any other command.
[[nodiscard]] const FeatureKindInfo* FindKindOfCommand(unsigned command);
