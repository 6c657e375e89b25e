// The construction area: the Construct menu's constructions from two operands (Bisector,
// Distance, Extended Distances, Intersect, Angle), the features fitted through features,
// the Analysis menu's cone offset and diameter, the math functions over selected features
// and the typed-in features. Each stores its feature through the program's feature store,
// records the operands it used, and is rebuilt by a run through ReplayFeature.
#pragma once
#include "model/services/run_progress.h"
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"

#include <cstdint>
#include <string>

class IConstructionHost;
class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;
class IStatusLine;
class ent_tp;
struct Vec3;

class ConstructionCommands : public ICommandArea {
public:
    /// The host and the services outlive the commands.
    ConstructionCommands(IConstructionHost& host, IStatusLine& status, IProgramDocument& document,
                         IMainWindowService& window, IOperatorDialogs& dialogs, IRunProgress& run,
                         IMeasuredCommand& measured)
        : m_host(host), m_status(status), m_document(document), m_window(window), m_dialogs(dialogs), m_run(run),
          m_measured(measured)
    {
    }

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;
    /// Why Distance, Extended Distances, Angle, Intersect or Bisector is greyed now, for the
    /// status line; empty when it is not greyed or for any other command.
    [[nodiscard]] std::string WhyDisabled(unsigned id) const;

    /// Rebuilds a stored constructed feature during a run: the same construction with the
    /// operands of its attribute 1268 (else the last features) and its stored choices, so
    /// nothing is asked. False, with nothing done, when the record is no construction.
    bool ReplayFeature(const ent_tp& stored);
    /// The construction command that rebuilds the stored record, or 0 for none.
    [[nodiscard]] static unsigned ReplayCommandOf(const ent_tp& stored);
    /// The area's replayer for a run: kWaiting when the construction was started again
    /// (it goes on with the run when done), kNotBuilt for a record no construction rebuilds.
    StepReplay ReplayStep(const ent_tp& stored);

    // The two-operand constructions.
    void OnConstructDistance(unsigned commandId);
    void OnConstructAngle();
    void OnConstructIntersect();
    void OnConstructBisector();
    // Fits through one point of each of the last N features (or the selection).
    void OnConstructFit(unsigned commandId);
    /// Command 10072: the "Fit features" dialog, then the chosen fit.
    void OnConvertToFeature();
    // The cone report copies.
    void OnConeOffset();
    void OnConeDiameter();
    /// Command 802: the "Select Math Function" dialog, then the function; 803-806 directly.
    void OnChooseMathFunction();
    void OnMathFunction(unsigned commandId);
    /// The typed-in features (10090 point, 147 line, 148 circle, 10104 plane, 10105 sphere,
    /// 10106 cylinder): the Create Geometry dialog. False for other ids (10107 included).
    bool OnCreateFeature(unsigned commandId);

    /// The two operands of a two-operand construction and where they came from.
    struct Operands {
        ent_tp* a = nullptr;
        ent_tp* b = nullptr;
        std::uint32_t idA = 0;
        std::uint32_t idB = 0;
        bool fromSelection = false;
        bool fromPicks = false;
        /// Both operands present and of finite geometry: a construction can start from them.
        [[nodiscard]] bool Usable() const;
    };
    /// Stored references of the run, else the selection, else two picks, else the last two.
    [[nodiscard]] Operands ChooseOperands() const;
    /// The record a run is rebuilding, or null outside a run.
    [[nodiscard]] const ent_tp* RunFeature() const;

private:
    [[nodiscard]] bool CanStart() const;
    /// The refusal (message 1242, or the run's abort question) and the run goes on.
    void Refuse();
    /// Attribute 1268 with both ids, results, references and the run's next step.
    void FinishConstruction(ent_tp* feature, const Operands& operands);
    /// Clears the selection list.
    void EndSelection();
    ent_tp* Store(ent_tp* record);
    ent_tp* StorePoint(Vec3 machine, std::int16_t pcs, char planeCode, char creationCode);
    /// A line constructed through two machine points and reported at the location; the
    /// construction code and choice tell a run which command built it.
    ent_tp* StoreConstructedLine(const double first[3], const double second[3], const double location[3],
                                 std::int16_t pcs, char planeCode, int constructionCode, int choice);
    bool StoreIntersectLine(const Operands& ops, Vec3 point, Vec3 direction);
    bool CollectFeaturePoints(int defaultCount, int minimumCount, std::uint32_t& axisMask, bool fromSelection);
    void CreateReportCone(int mode, double parameter);
    /// Bisector results.
    bool StoreBisectorLine(const Operands& ops, Vec3 p0, Vec3 p1, char code, int choice);
    bool StoreBisectorPlane(const Operands& ops, Vec3 point, Vec3 normal, int choice);

    IConstructionHost& m_host;
    IStatusLine& m_status;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    IMeasuredCommand& m_measured;
    const ent_tp* m_replay = nullptr;
    int m_bisectResultKind = 0;
};
