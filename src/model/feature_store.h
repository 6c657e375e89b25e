// The part program as a document of numbered features: the program itself, its numbering,
// the insertion point, and the creators that turn a measurement, construction, program
// step or stylus change into a record that AddFeature puts into the program. The main
// frame owns one; the areas that store features reach it through their host.
#pragma once
#include "model/feature_fields.h"
#include "model/insert_state.h"

#include <cstdint>
#include <string>

class CObList;
class CPmacArray;
class IStatusLine;
class IMainWindowService;
class MainObject;
class Stylus_tp;
class ent_tp;
struct RunContext;

/// Kinds the operand commands count: the measurable geometry, and lines unless they were
/// made by projection ('P').
[[nodiscard]] bool CountsAsFeature(const ent_tp& f);

class FeatureStore {
public:
    /// Without a main window or a status line nothing is shown.
    explicit FeatureStore(IMainWindowService* window = nullptr, IStatusLine* status = nullptr)
        : m_window(window), m_status(status)
    {
    }
    /// Frees the program and the taught motion points.
    ~FeatureStore();
    FeatureStore(const FeatureStore&) = delete;
    FeatureStore& operator=(const FeatureStore&) = delete;

    /// The run whose feature new records follow (its id, path, print and SPC flags); the
    /// context outlives the store or is let go with null. None: records are made as
    /// outside a run.
    void FollowRun(const RunContext* run) { m_run = run; }
    [[nodiscard]] const RunContext* FollowedRun() const { return m_run; }
    /// The followed run, or one that does not run.
    [[nodiscard]] const RunContext& Run() const;

    // Creators return the new record, or null when it is refused (too small); the caller
    // passes it to AddFeature. Each counts the feature and, for number 0, takes the next
    // number.
    /// Puts the record at the end of the program (made when there is none) or after the
    /// insertion point; records the current view and stylus. Null stays null.
    ent_tp* AddFeature(ent_tp* record);
    ent_tp* CreateHeaderRecord();
    /// subId below 0: an unnumbered step.
    ent_tp* CreateSpecialRecord(std::int16_t subId, const std::string& text, std::int16_t stepValue,
                                char creationCode, const Bitflags& format);
    ent_tp* CreateStylusRecord(std::int32_t subtype, const Stylus_tp& stylus);
    ent_tp* CreatePointFeature(const PointFields& f);
    /// As the other creators, then asks for a file name and writes the cloud's points
    /// as text there (see the digitized-point file); cancelling writes nothing.
    ent_tp* CreateDigitizedPointsFeature(const DigitizedPointsFields& f);
    ent_tp* CreateLineOrPlaneFeature(const LineFields& f);
    ent_tp* CreatePlaneFeature(const PlaneFields& f);
    ent_tp* CreateAngleFeature(const AngleFields& f);
    ent_tp* CreateDistanceFeature(const DistanceFields& f);
    ent_tp* CreateCircleFeature(const CircleFields& f);
    ent_tp* CreateConeFeature(const ConeFields& f);
    ent_tp* CreateSphereFeature(const SphereFields& f);
    ent_tp* CreateCylinderFeature(const CylinderFields& f);

    // Tolerance results, stored as program steps; a null format means the program's.
    ent_tp* StoreAngularityRecord(double value, std::int32_t a, std::int32_t b, double c, double d,
                                  const Bitflags* format);
    ent_tp* StoreAngularityPlaneRecord(double value, std::int32_t a, std::int32_t b, double c, double d, double e,
                                       double f, const Bitflags* format);
    ent_tp* StoreAngularityCylRecord(double value, std::int32_t a, std::int32_t b, double c, double d, double e,
                                     const Bitflags* format);
    ent_tp* StoreParallelismRecord(double value, std::int16_t toleratedKind, std::int32_t directionBits,
                                   double tolerance, const Bitflags* format, std::int32_t datumId);
    ent_tp* StorePerpendicularityRecord(double value, std::int16_t toleratedKind, std::int32_t directionBits,
                                        double tolerance, const Bitflags* format, std::int32_t datumId);
    ent_tp* StoreConcentricityRecord(double value, std::int16_t toleratedKind, const Bitflags* format,
                                     std::int32_t datumId);

    /// The n-th measurable feature from the start (n > 0) or the end (n < 0), from the
    /// insertion point while an insertion is active; skipDeleted passes deleted features.
    [[nodiscard]] ent_tp* GetNthFeature(short n, bool skipDeleted);
    /// Numbers the numbered features 1, 2, 3 ... in list order.
    void RenumberFeatures();
    /// Numbering and the element count start at zero and a new header record goes into
    /// the program (made when there is none); the program counts as unmodified.
    void StartNumberingWithHeader();

    /// Takes `program` (owned; null for none) in place of the current one, which is freed:
    /// the one place a program is freed.
    void ReplaceProgram(MainObject* program);
    /// The program's feature list leaves it for the caller (the program keeps an empty
    /// one); null when there is no program or it has no list.
    [[nodiscard]] CObList* TakeFeatureList();

    /// Asks the operator for the name of a file to save; false when cancelled.
    using SaveFilePrompt = bool (*)(std::string& path);
    /// Installs the prompt the digitized-point file uses (the save-file dialog once the
    /// window layer provides it; tests script it) and returns the one it replaces.
    static SaveFilePrompt SetSaveFilePrompt(SaveFilePrompt prompt);
    /// The text of the last file that could not be written, or empty.
    [[nodiscard]] const std::string& GetLastFileError() const { return m_lastFileError; }

    // The program.
    /// The current part program, or null before the first.
    [[nodiscard]] MainObject* Program() { return m_program; }
    [[nodiscard]] const MainObject* Program() const { return m_program; }
    /// The current part program, begun empty when there is none.
    MainObject& EnsureProgram();
    /// The program leaves the store for the caller, who owns it then; the store has none.
    [[nodiscard]] MainObject* ReleaseProgram();

    // Numbering.
    /// Features counted (stylus changes too) and the last number given.
    [[nodiscard]] std::int16_t FeatureCount() const { return m_featureCount; }
    [[nodiscard]] std::int16_t LastFeatureNumber() const { return m_lastFeatureNumber; }
    /// Counts a new feature and gives it the next number.
    std::int16_t TakeNextFeatureNumber();
    /// The feature the last number went to is gone: it is no longer counted, its number is free.
    void GiveBackFeatureNumber();
    /// A program starts: nothing counted, no number given, no list element counted.
    void ResetNumbering();
    /// A feature of a program read in: counted, its number raises the last number.
    void CountReadFeature(std::int32_t number);
    /// A number read in (a stylus change's) raises the last number without counting.
    void RaiseLastFeatureNumber(std::int32_t number);
    /// The count and last number, kept for putting back after a change that is undone.
    struct Numbering {
        std::int16_t featureCount = 0;
        std::int16_t lastFeatureNumber = 0;
    };
    [[nodiscard]] Numbering SaveNumbering() const { return {m_featureCount, m_lastFeatureNumber}; }
    void RestoreNumbering(const Numbering& numbering);
    /// The program's list elements as last counted (GetNthFeature counts only those it may
    /// visit); CountElements counts the whole list again (0 without one).
    [[nodiscard]] int ElementCount() const { return m_elementCount; }
    void CountElements();

    // Unique feature ids: every record that needs one gets the next; none is handed out twice
    // while a program is open.
    /// The last id handed out (0: none yet).
    [[nodiscard]] std::uint32_t LastFeatureId() const { return m_lastFeatureId; }
    /// The next unique id.
    std::uint32_t NextFeatureId() { return ++m_lastFeatureId; }
    /// Later ids follow `id`: the largest id of results read back, or the last id as it was
    /// before a change that is undone.
    void ContinueFeatureIdsAfter(std::uint32_t id) { m_lastFeatureId = id; }
    /// A new program or a run's result starts: ids begin again at 1.
    void RestartFeatureIds() { m_lastFeatureId = 0; }
    /// During the run the id of the stored feature being run (later ids follow it); otherwise a
    /// record without an id gets the next one. Returns the record's id.
    std::uint32_t AssignFeatureId(ent_tp& record, const RunContext& run);
    /// As in the followed run.
    std::uint32_t AssignFeatureId(ent_tp& record) { return AssignFeatureId(record, Run()); }

    // Where new features go.
    /// "Insert Feature # After #" is active: new features go after InsertAfterNumber().
    [[nodiscard]] bool IsInserting() const { return m_insertState.IsActive(); }
    [[nodiscard]] const CInsertState& Insertion() const { return m_insertState; }
    [[nodiscard]] std::int32_t InsertAfterNumber() const { return m_insertAfterNumber; }
    /// New features go after the feature `afterNumber` (`after`, followed by `next`); the taught
    /// motion points go into `pathFeature`'s path, which leads to `pathTarget` (both may be null).
    void BeginInsertion(std::int32_t afterNumber, ent_tp* after, ent_tp* next, ent_tp* pathFeature,
                        ent_tp* pathTarget);
    /// New features go at the end again.
    void EndInsertion();
    /// A library entry's records go in after `afterNumber` (each moves the point on) or, without
    /// `atPoint`, at the end.
    void BeginLibraryInsert(std::int32_t afterNumber, bool atPoint);
    void EndLibraryInsert() { m_libraryInsert = false; }
    [[nodiscard]] bool IsLibraryInsert() const { return m_libraryInsert; }
    /// A library entry's records are being copied into the program, wherever they go: the
    /// coordinate-system steps met on the way are replayed without prompting.
    void BeginEntryCopy() { m_copyingEntry = true; }
    void EndEntryCopy() { m_copyingEntry = false; }
    [[nodiscard]] bool IsCopyingEntry() const { return m_copyingEntry; }
    /// The graphic window's current view (three unit vectors), recorded with each feature.
    void SetViewVectors(const double vectors[3][3]);

    // The motion points taught for the next feature. The store owns them until a feature
    // stored from hits takes them as its path; that path then receives the points taught
    // after it (the "target").
    /// The taught path, begun empty when there is none.
    CPmacArray& TaughtPath();
    /// The taught path, or null when none is begun.
    [[nodiscard]] CPmacArray* FindTaughtPath() const { return m_taughtPoints; }
    /// Frees the taught path with its points; nothing when there is none.
    void DiscardTaughtPath();
    /// Frees the taught path with its points and begins an empty one, or a copy of `start`.
    CPmacArray& RestartTaughtPath(const CPmacArray* start = nullptr);
    /// The record takes the taught path, re-expressed in its PCS, and the path becomes the
    /// target; false (nothing changes) when no path is begun.
    bool GiveTaughtPathTo(ent_tp& record);
    /// Moves the taught points to the end of the target's path and frees the taught path;
    /// false (nothing changes) without a taught path or a target.
    bool AppendTaughtPathToTarget();
    /// The stored path that receives further taught points, or null.
    [[nodiscard]] CPmacArray* TaughtPathTarget() const { return m_taughtPathTarget; }
    /// Points taught from now on go to this stored path; null forgets the target.
    void SetTaughtPathTarget(CPmacArray* path) { m_taughtPathTarget = path; }

private:
    ent_tp* NewNumberedRecord(std::int16_t number, bool assignId, bool advanceNumber);
    void AttachMotionPath(ent_tp& record, bool taught);
    /// A numbered record of the kind with the fields every feature shares and the axis code.
    ent_tp* NewShapeRecord(std::int16_t kind, const FeatureFields& f, char axisCode);
    /// Takes the hits of the fields into the record and attaches the taught path; the record.
    ent_tp* FinishShapeRecord(ent_tp* record, const FeatureFields& f);
    ent_tp* StoreToleranceResult(double value, std::int16_t subId, unsigned textId, const Bitflags* format);

    IMainWindowService* m_window;
    IStatusLine* m_status;
    const RunContext* m_run = nullptr;
    std::string m_lastFileError;
    CPmacArray* m_taughtPoints = nullptr;     ///< owned
    CPmacArray* m_taughtPathTarget = nullptr; ///< a stored feature's path

    std::int16_t m_featureCount = 0;    ///< numbered features
    std::int16_t m_lastFeatureNumber = 0;
    int m_elementCount = 0;             ///< list elements as last counted
    std::uint32_t m_lastFeatureId = 0;  ///< last unique id handed out
    std::int32_t m_insertAfterNumber = 0; ///< new features go after this feature number
    bool m_libraryInsert = false;       ///< a library entry is being inserted
    bool m_copyingEntry = false;        ///< a library entry's records are being copied
    CInsertState m_insertState;
    double m_viewVectors[3][3] = {};    ///< the graphic window's current view, recorded with each feature
    MainObject* m_program = nullptr;    ///< the current part program (owned), none before the first
};
