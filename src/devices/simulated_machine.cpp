/*
 * Simulates a measuring machine as a queue of moves worked off in timed steps. Motion calls append
 * a move and ask for a step; Step spends a budget of simulated time on homing, rotations, scans
 * and straight moves, and FinishMove turns the way a move ended into events. Straight moves are
 * planned against the part and rack when they first run, and planned again once their plan is
 * marked stale. Events wait in an outbox and reach the host from the scheduler, outside the call
 * that caused them. The chain of steps stops when nothing can run, so code that unblocks waiting
 * work has to call ScheduleStep.
 */
#include "devices/simulated_machine.h"

#include "devices/device_scheduler.h"
#include "devices/example_parts.h"
#include "devices/interface_type.h"
#include "devices/jostrel_events.h"
#include "devices/part_outline.h"
#include "devices/pivorel_control.h"
#include "devices/simulator_pendant.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

namespace {

// Absorbs rounding when positions are compared with targets and limits; it is far below the size
// of a real move.
constexpr double kPositionTolerance = 1e-9; // inches

// Resolves a part setting: "example:block_with_bore" looks up the built-in text "block_with_bore",
// and a setting without the prefix is loaded as a file. On failure the result holds no part but an
// error text, and the callers test the part to tell the two apart.
SPartParseResult LoadPartSetting(const std::string& partFile)
{
    constexpr std::string_view prefix = "example:";
    if (std::string_view(partFile).substr(0, prefix.size()) != prefix)
        return CSimulatedPart::Load(partFile);
    const std::string name = partFile.substr(prefix.size());
    const std::string_view text = FindExamplePart(name);
    SPartParseResult result;
    if (text.empty()) {
        result.error = Format("there is no example part named '%s'", name.c_str());
        return result;
    }
    result = CSimulatedPart::Parse(text);
    if (!result.part)
        result.error = partFile + ": " + result.error;
    return result;
}

SSimVector Clamp(SSimVector p, SSimVector low, SSimVector high)
{
    return {std::clamp(p.x, low.x, high.x), std::clamp(p.y, low.y, high.y), std::clamp(p.z, low.z, high.z)};
}

// The box is widened by the tolerance so that a target computed to lie exactly on a limit is not
// refused for a rounding error in its last digits.
bool Inside(SSimVector p, SSimVector low, SSimVector high)
{
    const double t = kPositionTolerance;
    return p.x >= low.x - t && p.y >= low.y - t && p.z >= low.z - t && p.x <= high.x + t && p.y <= high.y + t &&
           p.z <= high.z + t;
}

// Turns a point about the vertical line through `centre` by `degrees`, counter-clockwise
// seen from above.
SSimVector TurnAboutZ(SSimVector p, double centreX, double centreY, double degrees)
{
    // Example: (3, 2) turned by 90 degrees about (2, 2) has x = 1, y = 0 from the centre and ends
    // at (2, 3). A negative angle undoes a turn, which is how FindContact goes from machine axes
    // to the part's own.
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double x = p.x - centreX;
    const double y = p.y - centreY;
    return {centreX + c * x - s * y, centreY + s * x + c * y, p.z};
}

} // namespace

CSimulatedMachine::CSimulatedMachine(CDeviceScheduler& scheduler, const SSimulatedMachineSettings& settings)
    : m_scheduler(scheduler), m_alive(std::make_shared<int>(0)), m_settings(settings)
{
    // Unusable numbers are replaced by the defaults here, while ApplySettings keeps the value
    // already in force. The negated comparisons also reject NaN. Step divides by the rotary speed,
    // so it must stay above zero.
    const SSimulatedMachineSettings defaults;
    if (m_settings.stepMs < 1)
        m_settings.stepMs = defaults.stepMs;
    if (!(m_settings.rotarySpeed > 0.0))
        m_settings.rotarySpeed = defaults.rotarySpeed;
    if (!(std::isfinite(m_settings.timeScale) && m_settings.timeScale > 0.0))
        m_settings.timeScale = defaults.timeScale;
    if (!(std::isfinite(m_settings.tipRadius) && m_settings.tipRadius >= 0.0))
        m_settings.tipRadius = defaults.tipRadius;
    m_position = Clamp(settings.startPosition, settings.volumeMin, settings.volumeMax);
    m_stylus = SSimStylus{0, m_settings.tipRadius, {}};
    // Both lines read the interface type from m_settings, so they have to follow its
    // initialisation. A machine without drives counts as homed, since it has no home sequence to
    // run.
    m_motorsOn = settings.startMotorsOn && IsMotorized();
    m_homed = settings.startHomed || !IsMotorized();
    SetNoise(settings.noise, settings.seed);
    if (!settings.partFile.empty()) {
        // A constructor cannot return the error, so it is kept in m_partError; the table stays
        // empty and the part's name is cleared to match.
        SPartParseResult loaded = LoadPartSetting(settings.partFile);
        m_part = std::move(loaded.part);
        m_partError = loaded.error;
        if (!m_part)
            m_settings.partFile.clear();
    }
}

CSimulatedMachine::~CSimulatedMachine()
{
    // The pendant's window goes first: it calls into the machine while it lives.
    if (m_pendant)
        m_pendant->DestroyWindow();
    m_pendant.reset();
}

// ---- Settings and the part --------------------------------------------------------------

std::string CSimulatedMachine::ApplySettings(const SSimulatedMachineSettings& settings)
{
    // The part comes last because it is the one setting whose failure is reported. If it does not
    // load, the other settings stay applied, the part already on the table remains under its old
    // name, and the error text is returned.
    const std::string previousPart = m_settings.partFile;
    const bool wasMotorized = IsMotorized();
    m_settings.interfaceType = settings.interfaceType;
    m_settings.stepMs = settings.stepMs >= 1 ? settings.stepMs : m_settings.stepMs;
    if (std::isfinite(settings.timeScale) && settings.timeScale > 0.0)
        m_settings.timeScale = settings.timeScale;
    m_settings.volumeMin = settings.volumeMin;
    m_settings.volumeMax = settings.volumeMax;
    m_settings.homePosition = settings.homePosition;
    m_settings.tableCentreX = settings.tableCentreX;
    m_settings.tableCentreY = settings.tableCentreY;
    m_settings.showPendant = settings.showPendant;
    SetPartPlacement(settings.partOffset, settings.partRotation);
    if (settings.rotarySpeed > 0.0)
        m_settings.rotarySpeed = settings.rotarySpeed;
    SetTipRadius(settings.tipRadius);
    SetNoise(settings.noise, settings.seed);
    if (wasMotorized && !IsMotorized()) {
        // A machine without drives: nothing moves by program, and it needs no reference.
        Halt();
        m_motorsOn = false;
        m_homed = true;
    }

    if (settings.partFile.empty()) {
        SetPart(std::nullopt);
        m_settings.partFile.clear();
        m_partError.clear();
        return {};
    }
    SPartParseResult loaded = LoadPartSetting(settings.partFile);
    m_partError = loaded.error;
    if (!loaded.part) {
        m_settings.partFile = previousPart;
        return m_partError;
    }
    SetPart(std::move(loaded.part));
    m_settings.partFile = settings.partFile;
    return {};
}

void CSimulatedMachine::SetPart(std::optional<CSimulatedPart> part)
{
    m_part = std::move(part);
    ++m_sceneRevision;
    InvalidatePlans();
}

// A failed load changes m_partError and nothing else, so the part on the table and its name still
// belong together. An empty name clears the table and counts as success.
std::string CSimulatedMachine::LoadPart(const std::string& partFile)
{
    if (partFile.empty()) {
        SetPart(std::nullopt);
        m_settings.partFile.clear();
        m_partError.clear();
        return {};
    }
    SPartParseResult loaded = LoadPartSetting(partFile);
    m_partError = loaded.error;
    if (!loaded.part)
        return m_partError;
    SetPart(std::move(loaded.part));
    m_settings.partFile = partFile;
    return {};
}

void CSimulatedMachine::SetPartPlacement(SSimVector offset, double rotationDegrees)
{
    // Offset and rotation are taken together or not at all; a NaN in either would spread through
    // the contact search.
    if (!IsFinite(offset) || !std::isfinite(rotationDegrees))
        return;
    m_settings.partOffset = offset;
    m_settings.partRotation = rotationDegrees;
    ++m_sceneRevision;
    InvalidatePlans();
}

std::vector<std::vector<SSimVector>> CSimulatedMachine::SceneOutline() const
{
    std::vector<SimPolyline> lines;
    if (m_part) {
        lines = PartOutline(*m_part);
        for (SimPolyline& line : lines)
            for (SSimVector& point : line)
                point = PartToWorld(point);
    }
    // The rack stands beside the table in machine axes and does not turn with it.
    if (m_rack && m_rack->GetBody()) {
        std::vector<SimPolyline> rack = PartOutline(*m_rack->GetBody());
        lines.insert(lines.end(), std::make_move_iterator(rack.begin()), std::make_move_iterator(rack.end()));
    }
    return lines;
}

void CSimulatedMachine::ShowPendant()
{
    if (!m_pendant)
        m_pendant = std::make_unique<CSimulatorPendant>(*this);
    m_pendant->Open();
}

void CSimulatedMachine::SetTipRadius(double radius)
{
    if (!(std::isfinite(radius) && radius >= 0.0))
        return;
    m_settings.tipRadius = radius;
    // A module taken from the rack keeps its own ball radius. The setting is stored all the same,
    // but the fitted stylus does not take it over.
    if (m_stylus && !m_rackModule)
        m_stylus->radius = radius;
    InvalidatePlans();
}

void CSimulatedMachine::SetHead(CPivorelControl* head)
{
    // The head is not owned: ProbeOffset calls it through this pointer, so it must stay alive
    // until another head or null is set. Null means both angles count as zero.
    m_head = head;
    InvalidatePlans();
}

void CSimulatedMachine::SetRack(std::optional<SSimulatedRackSettings> rack)
{
    m_rack = rack ? std::make_unique<CSimulatedRack>(*rack) : nullptr;
    ++m_sceneRevision;
}

void CSimulatedMachine::FitStylus(std::optional<SSimStylus> stylus)
{
    // An empty value takes the stylus off; FindContact then finds nothing, and moves pass through
    // part and rack. A stylus fitted here does not count as a rack module, so SetTipRadius may
    // change its ball.
    m_stylus = stylus;
    m_rackModule = false;
    InvalidatePlans();
}

SSimVector CSimulatedMachine::ProbeOffset() const
{
    if (!m_stylus)
        return {};
    const double a = m_head ? m_head->GetAngleA() * std::numbers::pi / 180.0 : 0.0;
    const double b = m_head ? m_head->GetAngleB() * std::numbers::pi / 180.0 : 0.0;
    // The head tilts the arm and stylus by A about X, then turns them by B about Z.
    const SSimVector arm{0.0, 0.0, -kHeadArm};
    const SSimVector v = m_stylus->offset + arm;
    const SSimVector tilted{v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
    const SSimVector turned{tilted.x * std::cos(b) - tilted.y * std::sin(b),
                            tilted.x * std::sin(b) + tilted.y * std::cos(b), tilted.z};
    // Taking the arm off again makes the result relative to the ball's place with the head at
    // zero, so angles of zero give just the stylus offset. With arm length L, no offset, A 90 and
    // B 0, the arm swings from (0, 0, -L) to (0, L, 0) and the result is (0, L, L).
    return turned - arm;
}

void CSimulatedMachine::Log(const char* name, double x, double y, double z, double code)
{
    // RotateTo stores its angle after its own call to Log, so the value lasts until the next
    // logged call and no longer. A new method that should end this pairing has to log itself.
    m_method21.reset();
    constexpr std::size_t kKept = 2000;
    if (m_callLog.size() == kKept)
        m_callLog.pop_front();
    m_callLog.push_back({name, x, y, z, code});
}

void CSimulatedMachine::InvalidatePlans()
{
    // A move under way meets the new part or ball from where the probe stands now.
    for (std::deque<SMove>* queue : {&m_path, &m_rackMoves}) {
        // Clearing the flag is enough: when the move next runs, Step calls Evaluate, which plans
        // afresh from the probe's present position with no distance travelled.
        for (SMove& move : *queue)
            move.evaluated = false;
    }
}

void CSimulatedMachine::SetNoise(double sigma, std::uint32_t seed)
{
    // Zero is the value that switches noise off in EmitHit; negative and non-finite input ends up
    // there too.
    m_settings.noise = std::isfinite(sigma) && sigma > 0.0 ? sigma : 0.0;
    m_settings.seed = seed;
    m_randomState = seed;
    // The spare number belongs to the old sequence. If it stayed, the first value after seeding
    // would depend on what was drawn before, and equal seeds would no longer give equal noise.
    m_spareGaussian.reset();
}

// ---- The controller control -------------------------------------------------------------

void CSimulatedMachine::ResetController()
{
    // The flag limits this to the first such reset, so a later one does not bring back a pendant
    // that was closed in the meantime.
    if (m_settings.showPendant && !m_pendantOffered) {
        // The host resets the controller once it is ready for events: the pendant the
        // profile asks for opens then, from the event loop.
        m_pendantOffered = true;
        Post(0, [this] { ShowPendant(); });
    }
    Halt();
    m_dcc = false;
    m_singleStep = false;
    m_stepAllowed = false;
    m_rackChange = false;
    m_expectedPoints = 0;
    // NaN is unequal to every number, so the EmitPosition that follows reports the position even
    // if the probe has not moved since the last report.
    m_lastReported = {NAN, NAN, NAN};
    EmitPosition();
}

void CSimulatedMachine::MoveTo(double x, double y, double z, double tag)
{
    Log("MoveTo", x, y, z);
    Queue({.kind = EMoveKind::Linear, .target = {x, y, z}, .tag = tag});
}

void CSimulatedMachine::MoveToBlended(double x, double y, double z, double tag)
{
    Log("MoveToBlended", x, y, z);
    // The scanning probe takes the ends of a 3-D scan, in millimetres, as tagged positions.
    constexpr double kThreeDStartTag = -997.0, kThreeDEndTag = -998.0;
    // These two calls store a point and queue no move: an x of 50.8 mm is kept as 2 inches.
    // Without a scanning probe the same tags mark ordinary moves.
    if (m_settings.scanningProbe && (tag == kThreeDStartTag || tag == kThreeDEndTag)) {
        (tag == kThreeDStartTag ? m_scan.threeDStart : m_scan.threeDEnd) = SSimVector{x, y, z} * (1.0 / 25.4);
        return;
    }
    // Blending only drops the stop between moves; at constant speed the path is the same.
    Queue({.kind = EMoveKind::Linear, .target = {x, y, z}, .tag = tag});
}

void CSimulatedMachine::MoveToWithCode(double x, double y, double z, double tag, double pathCode)
{
    Log("MoveToWithCode", x, y, z, pathCode);
    // A move with a code stops the path when it arrives: FinishMove reports the code and sets the
    // hold, and moves queued behind it wait for ContinuePath.
    Queue({.kind = EMoveKind::Linear, .target = {x, y, z}, .tag = tag, .hasCode = true, .code = pathCode});
}

void CSimulatedMachine::MoveToBlendedWithCode(double x, double y, double z, double tag, double pathCode)
{
    Log("MoveToBlendedWithCode", x, y, z, pathCode);
    Queue({.kind = EMoveKind::Linear, .target = {x, y, z}, .tag = tag, .hasCode = true, .code = pathCode});
}

void CSimulatedMachine::ProbeAt(double x, double y, double z, double tag)
{
    Log("ProbeAt", x, y, z);
    // triggerWithoutPart lets the probing move end in a touch on an empty table, so a measuring
    // program can run through with no part loaded. With a part present, failing to meet it is a
    // missed point.
    Queue({.kind = EMoveKind::Probe, .target = {x, y, z}, .tag = tag, .triggerWithoutPart = true});
}

void CSimulatedMachine::RotateTo(double angle)
{
    Log("RotateTo", angle, 0.0, 0.0);
    Queue({.kind = EMoveKind::Rotate, .angle = angle});
    // A scanning controller also takes the probe's diameter through method 21: the scan
    // set-up sends it right before its codes, which tells the two apart.
    m_method21 = angle;
}

void CSimulatedMachine::SetJoystickMatrix(const double rows[9])
{
    // The whole matrix is checked before it is copied, so one bad entry leaves the old matrix in
    // place and not a mixture of two.
    if (!std::all_of(rows, rows + 9, [](double v) { return std::isfinite(v); }))
        return;
    std::copy(rows, rows + 9, m_joystick);
}

void CSimulatedMachine::SendControlCode(short code)
{
    switch (code) {
    case JostrelControlCode::kConfigure:
        Post(0, [this] {
            if (m_configureHandler)
                m_configureHandler();
            else
                ShowPendant();
        });
        return;
    case JostrelControlCode::kSingleStepOn:
        m_singleStep = true;
        // A permit left from earlier is dropped, so the next move waits for its own advance. A
        // move that has already started runs to its end.
        m_stepAllowed = false;
        return;
    case JostrelControlCode::kSingleStepOff:
        m_singleStep = false;
        m_stepAllowed = false;
        ScheduleStep();
        return;
    case JostrelControlCode::kAdvanceStep:
        // This is a single permit and not a count: two advances sent before the next move starts
        // release one move. StartMove uses it up.
        m_stepAllowed = true;
        ScheduleStep();
        return;
    default:
        break;
    }
    // The tens digit picks the axis and the last digit the state: 21 gives axis 1, engaged, and 10
    // gives axis 0, released. Codes below 10 would give axis -1, so the test on the code itself
    // guards the array index; last digits above 1 are ignored.
    const int axis = code / 10 - 1;
    const int engaged = code % 10;
    if (code >= 10 && axis < 3 && engaged <= 1)
        m_brakes[axis] = engaged == 1;
}

void CSimulatedMachine::SetProbeSpeed(double speed)
{
    if (std::isfinite(speed) && speed > 0.0)
        m_probeSpeed = speed;
}

void CSimulatedMachine::SetTraverseSpeed(double speed)
{
    Log("SetTraverseSpeed", speed, 0.0, 0.0);
    // Zero is refused because homing and straight moves divide by the traverse speed. A negative
    // value sets another quantity and leaves the speed alone: -0.1 makes the machine retreat 0.1
    // inch after an operator's touch.
    if (!std::isfinite(speed) || speed == 0.0)
        return;
    if (speed < 0.0)
        m_backOff = -speed;
    else
        m_traverseSpeed = speed;
}

void CSimulatedMachine::MotorsOn()
{
    if (!IsMotorized())
        return;
    m_motorsOn = true;
    // Moves queued while the motors were off were kept, and this sets them going.
    ScheduleStep();
}

void CSimulatedMachine::MotorsOff()
{
    // The queue is left as it is. A step already posted finds that program moves may not run and
    // ends the chain.
    m_motorsOn = false;
    m_homing = false; // an interrupted home sequence leaves the machine unreferenced
}

void CSimulatedMachine::StartHoming()
{
    if (!IsMotorized() || !m_motorsOn)
        return;
    m_homing = true;
    // The reference is given up at once, so queued program moves wait until the sequence has
    // finished.
    m_homed = false;
    ScheduleStep();
}

void CSimulatedMachine::ContinuePath()
{
    // A call with no hold in force is not remembered: it does not release a hold that comes later.
    if (!m_holding)
        return;
    m_holding = false;
    ScheduleStep();
}

std::string CSimulatedMachine::GetAboutText() const
{
    std::string part = m_settings.partFile.empty() ? std::string("none") : m_settings.partFile;
    return Format("Kalvex simulated machine\nInterface type %d\nPart on the table: %s\nTip radius: %.4f in",
                  m_settings.interfaceType, part.c_str(), m_settings.tipRadius);
}

// ---- State ------------------------------------------------------------------------------

EMachineMode CSimulatedMachine::GetMachineMode() const
{
    if (!IsMotorized() || !m_motorsOn)
        return EMachineMode::Manual;
    return m_dcc ? EMachineMode::Dcc : EMachineMode::Joystick;
}

bool CSimulatedMachine::IsMotorized() const
{
    return GetInterfaceTypeInfo(m_settings.interfaceType).motorized;
}

bool CSimulatedMachine::IsIdle() const
{
    // Events still waiting in the outbox do not count, so the machine can be idle before the host
    // has heard of the last move.
    return !m_homing && !m_holding && m_path.empty() && m_rackMoves.empty();
}

// ---- The operator -----------------------------------------------------------------------

bool CSimulatedMachine::OperatorMayMove() const
{
    if (m_dcc || m_homing || m_holding)
        return false;
    // The operator's own waiting moves do not block further ones, which lets several jogs queue
    // up; a waiting program move or rack move does.
    const auto byProgram = [](const SMove& move) { return !move.byOperator; };
    return std::none_of(m_path.begin(), m_path.end(), byProgram) && m_rackMoves.empty();
}

bool CSimulatedMachine::QueueOperatorMove(SSimVector target, bool probing)
{
    if (!IsFinite(target) || !OperatorMayMove())
        return false;
    SMove move;
    move.kind = probing ? EMoveKind::Probe : EMoveKind::Linear;
    // An operator's target is pulled back to the limits, so a jog past the edge stops there. A
    // program's target outside the volume ends in an error in StartMove.
    move.target = Clamp(target, m_settings.volumeMin, m_settings.volumeMax);
    move.byOperator = true;
    move.triggerWithoutPart = probing;
    Queue(move);
    return true;
}

bool CSimulatedMachine::OperatorMoveTo(double x, double y, double z)
{
    return QueueOperatorMove({x, y, z}, false);
}

bool CSimulatedMachine::OperatorProbeAt(double x, double y, double z)
{
    return QueueOperatorMove({x, y, z}, true);
}

bool CSimulatedMachine::OperatorJog(double dx, double dy, double dz)
{
    const SSimVector row0{m_joystick[0], m_joystick[1], m_joystick[2]};
    const SSimVector row1{m_joystick[3], m_joystick[4], m_joystick[5]};
    const SSimVector row2{m_joystick[6], m_joystick[7], m_joystick[8]};
    // A press while the probe still moves goes on from where the moves already asked for
    // end, not from where the probe happens to be: each press moves its whole step.
    const SSimVector from = !m_path.empty() ? m_path.back().target : m_position;
    // The matrix rows say where each stick direction points: with row0 = (0, 1, 0), a jog of dx =
    // 1 moves the probe by +1 in Y.
    return QueueOperatorMove(from + dx * row0 + dy * row1 + dz * row2, false);
}

bool CSimulatedMachine::OperatorPlaceProbe(double x, double y, double z)
{
    const SSimVector target{x, y, z};
    if (!IsFinite(target) || !OperatorMayMove() || !m_path.empty())
        return false;
    // The probe is set down without a search for contact on the way. That is why the path must be
    // empty, on top of the usual conditions.
    m_position = Clamp(target, m_settings.volumeMin, m_settings.volumeMax);
    EmitPosition();
    return true;
}

void CSimulatedMachine::OperatorPressKey(short key)
{
    Emit([key](CJostrelEvents& sink) { sink.OnJostrelButton(key); });
}

void CSimulatedMachine::OperatorSignal(short code)
{
    EmitHit(m_position, code, 0.0, {0.0, 0.0, 1.0}, false);
}

void CSimulatedMachine::InjectError(short code)
{
    // The tag is read before Halt, which empties the queue that this pointer leads into. Codes
    // outside the range below are reported but leave the motion running.
    const SMove* move = CurrentMove();
    EmitError(code, move ? move->tag : 0.0);
    if (code >= JostrelErrorCode::kMissedPoint && code <= JostrelErrorCode::kGeneralError)
        Halt();
}

// ---- Motion -----------------------------------------------------------------------------

void CSimulatedMachine::Queue(SMove move)
{
    if (!move.byOperator && !IsMotorized())
        return; // no drives to run it
    // During a rack change program moves go to a queue of their own, which CurrentMove serves
    // first, so they overtake whatever is left on the path.
    if (m_rackChange && !move.byOperator)
        m_rackMoves.push_back(move);
    else
        m_path.push_back(move);
    ScheduleStep();
}

void CSimulatedMachine::Halt()
{
    // Halt also ends homing, which ClearMotion leaves alone. Neither touches the outbox, so events
    // already raised are still delivered.
    ClearMotion();
    m_homing = false;
}

void CSimulatedMachine::ClearMotion()
{
    m_pointsUsed = false;
    m_path.clear();
    m_rackMoves.clear();
    m_holding = false;
}

const CSimulatedMachine::SMove* CSimulatedMachine::CurrentMove() const
{
    if (!m_rackMoves.empty())
        return &m_rackMoves.front();
    // A hold stops the path but not the rack queue above: a module can be changed while the path
    // waits for ContinuePath.
    if (m_holding || m_path.empty())
        return nullptr;
    return &m_path.front();
}

CSimulatedMachine::SMove* CSimulatedMachine::CurrentMove()
{
    return const_cast<SMove*>(std::as_const(*this).CurrentMove());
}

void CSimulatedMachine::PopCurrentMove()
{
    // The order of the queues must match CurrentMove, or the wrong move would be removed.
    if (!m_rackMoves.empty())
        m_rackMoves.pop_front();
    else if (!m_path.empty())
        m_path.pop_front();
}

bool CSimulatedMachine::MayRun(const SMove& move) const
{
    if (move.byOperator)
        return true;
    // Operator moves have passed already: they need neither motors nor a reference. Just the front
    // move is ever asked, so a probing move that waits for a new point count also keeps back the
    // moves behind it.
    if (!IsMotorized() || !m_motorsOn || !m_homed || m_homing)
        return false;
    if (move.kind == EMoveKind::Probe && m_pointsUsed)
        return false;
    return !m_singleStep || move.started || m_stepAllowed;
}

bool CSimulatedMachine::HasWork() const
{
    if (m_homing)
        return m_motorsOn;
    const SMove* move = CurrentMove();
    return move && MayRun(*move);
}

bool CSimulatedMachine::StartMove(SMove& move)
{
    const bool valid = move.kind == EMoveKind::Scan     ? true
                       : move.kind == EMoveKind::Rotate ? std::isfinite(move.angle)
                                                        : IsFinite(move.target) &&
                                                              Inside(move.target, m_settings.volumeMin, m_settings.volumeMax);
    if (!valid) {
        // ClearMotion destroys the move this reference leads to, so the tag is saved first. After
        // a false return the caller must not use the move again; Step goes round its loop and
        // fetches the current one anew.
        const double tag = move.tag;
        ClearMotion();
        EmitError(JostrelErrorCode::kOutOfLimits, tag);
        return false;
    }
    if (m_singleStep && !move.byOperator)
        m_stepAllowed = false;
    move.started = true;
    return true;
}

void CSimulatedMachine::Evaluate(SMove& move)
{
    const double r = TipRadius();
    move.from = m_position;
    move.travelled = 0.0;
    const SSimVector delta = move.target - move.from;
    move.length = Length(delta);
    // A move of no length has no direction. Straight down takes its place, so a hit still carries
    // a unit vector and nothing is divided by zero.
    move.direction = move.length > 0.0 ? delta * (1.0 / move.length) : SSimVector{0.0, 0.0, -1.0};
    move.stop = EStop::None;
    move.stopAt = move.length;
    const std::optional<SPartContact> contact =
        move.length > 0.0 ? FindContact(move.from, move.direction, move.length) : std::nullopt;
    // The same contact means different things: for a probing move or an operator's move it is a
    // hit, for a program's plain move a trip. A program's probing move without contact is a miss
    // and runs its full length first, while the operator's just ends.
    if (move.kind == EMoveKind::Probe || move.byOperator) {
        if (contact) {
            move.stop = EStop::Hit;
            move.stopAt = contact->distance;
            move.hitCentre = contact->centre;
        } else if (move.triggerWithoutPart && !m_part) {
            move.stop = EStop::Hit;
            // On an empty table the ball touches an imagined surface at the target: a move of 2
            // inches with radius 0.1 stops at 1.9. The maximum keeps a move shorter than the
            // radius from stopping behind its start.
            move.stopAt = std::max(0.0, move.length - r);
            move.hitCentre = move.target - r * move.direction;
        } else if (!move.byOperator) {
            move.stop = EStop::Missed;
        }
    } else if (contact) {
        move.stop = EStop::Trip;
        move.stopAt = contact->distance;
    }
    move.evaluated = true;
}

std::optional<SPartContact> CSimulatedMachine::FindContact(SSimVector from, SSimVector direction,
                                                           double length) const
{
    if (!m_stylus || m_carriesLaser)
        return std::nullopt;
    // The ball stands off the reference point by the stylus and the head's angles.
    from = from + ProbeOffset();
    std::optional<SPartContact> rackContact;
    if (m_rack && m_rack->GetBody()) {
        // The rack stands beside the rotary table and does not turn with it.
        rackContact = m_rack->GetBody()->FirstContact(from, direction, length, m_stylus->radius);
        if (rackContact) {
            // The search ran from the ball, so the offset is taken off again: the centre is given
            // for the same reference point as m_position.
            rackContact->centre = from - ProbeOffset() + rackContact->distance * direction;
            // Index 0 becomes -2 and 3 becomes -5, so a rack contact can be told from one on the
            // part.
            rackContact->primitive = -2 - rackContact->primitive;
        }
    }
    if (!m_part)
        return rackContact;
    // The part turns with the rotary table and stands where it was placed: look for the
    // contact in the frame of its file.
    const double cx = m_settings.tableCentreX;
    const double cy = m_settings.tableCentreY;
    // The steps undo the placing in reverse: first the table's turn, then the offset, then the
    // part's own rotation. The direction has no place in space, so it is turned about the origin
    // by both angles and not shifted. Turning keeps lengths, so the distance found holds in
    // machine axes too.
    const SSimVector onTable = TurnAboutZ(from, cx, cy, -m_angle);
    const SSimVector start = TurnAboutZ(onTable - m_settings.partOffset, cx, cy, -m_settings.partRotation);
    const SSimVector d = TurnAboutZ(direction, 0.0, 0.0, -m_angle - m_settings.partRotation);
    std::optional<SPartContact> contact = m_part->FirstContact(start, d, length, m_stylus->radius);
    if (contact)
        contact->centre = from - ProbeOffset() + contact->distance * direction;
    // The nearer body wins, since the ball would never get to the other; at equal distance the
    // part does.
    if (rackContact && (!contact || rackContact->distance < contact->distance))
        return rackContact;
    return contact;
}

void CSimulatedMachine::FinishMove(SMove& move)
{
    EmitPosition();
    // The copy is needed because the pop destroys the move that the reference leads to. The
    // position goes out first, so the host knows where the probe stopped before it hears of the
    // hit or error.
    const SMove done = move;
    PopCurrentMove();
    switch (done.stop) {
    case EStop::Hit:
        EmitHit(done.hitCentre, JostrelHitCode::kTrigger, done.tag, done.direction, true);
        // With a count of 3, the third program hit brings it to 0 and later probing moves wait
        // until SetPointCount is called again. Operator hits are not counted, and a count of 0
        // means no limit.
        if (!done.byOperator && m_expectedPoints > 0 && --m_expectedPoints == 0)
            m_pointsUsed = true;
        if (done.byOperator && IsMotorized() && m_motorsOn && m_backOff > 0.0) {
            // The retreat runs against the direction of the touch, and it goes to the front of the
            // queue so that it comes before jogs already waiting.
            SMove backOff;
            backOff.target = Clamp(m_position - m_backOff * done.direction, m_settings.volumeMin, m_settings.volumeMax);
            backOff.byOperator = true;
            m_path.push_front(backOff);
        }
        break;
    case EStop::Trip:
        // The moves behind were meant to start from a place the probe did not reach in the
        // expected way, so they are dropped before the error is reported.
        ClearMotion();
        EmitError(JostrelErrorCode::kUnexpectedTrip, done.tag);
        break;
    case EStop::Missed:
        ClearMotion();
        EmitError(JostrelErrorCode::kMissedPoint, done.tag);
        break;
    case EStop::None:
        // The operator's probing move ran its whole travel without a touch: it is over,
        // and the pendant says so instead of waiting for a touch that cannot come.
        if (done.byOperator && done.kind == EMoveKind::Probe && m_pendant)
            m_pendant->ShowNoSurface(done.length);
        if (done.kind == EMoveKind::Linear && m_rack) {
            // The rack takes or gives a module where the probe arrives.
            switch (m_rack->OnArrive(done.from, m_position, m_stylus, m_rackModule)) {
            case ERackExchange::Collision:
                // The return skips the path code below, so a collision is reported without an
                // arrival and without a hold.
                ClearMotion();
                EmitError(JostrelErrorCode::kUnexpectedTrip, done.tag);
                return;
            case ERackExchange::PickedUp:
            case ERackExchange::Parked:
                InvalidatePlans();
                break;
            case ERackExchange::None:
                break;
            }
        }
        if (done.hasCode) {
            // The values are copied now because the event is delivered later, when the probe may
            // stand elsewhere.
            const SSimVector p = ToController(m_position);
            const double angle = m_angle;
            const double tag = done.tag;
            const double code = done.code;
            Emit([p, angle, tag, code](CJostrelEvents& sink) { sink.OnJostrelPathCode(p.x, p.y, p.z, angle, tag, code); });
            m_holding = true;
        }
        break;
    }
}

void CSimulatedMachine::AdvanceHoming(double& budget)
{
    // The home sequence lifts Z first, then runs X and Y to the home corner.
    const SSimVector home = Clamp(m_settings.homePosition, m_settings.volumeMin, m_settings.volumeMax);
    SSimVector target = home;
    if (std::abs(m_position.z - home.z) > kPositionTolerance)
        target = {m_position.x, m_position.y, home.z};
    const double distance = Length(target - m_position);
    const double reach = m_traverseSpeed * budget;
    // Example: 3 inches to go at 10 inches per second with 0.05 s left reaches 0.5 inch, a sixth
    // of the way, and uses up the budget. When a leg ends early, Step calls again with the rest of
    // the budget for the next leg.
    if (distance > reach + kPositionTolerance) {
        m_position = m_position + (target - m_position) * (reach / distance);
        budget = 0.0;
        return;
    }
    m_position = target;
    budget = std::max(0.0, budget - distance / m_traverseSpeed);
    // An exact comparison works here because the target takes its coordinates from home. After
    // lifting Z it holds just when X and Y are at home already.
    if (target == home) {
        m_homing = false;
        m_homed = true;
        EmitPosition();
    }
}

void CSimulatedMachine::SetPointCount(short count)
{
    // A count of zero or less turns counting off. Either way the block on probing is lifted, and a
    // probing move that was waiting for it starts.
    m_expectedPoints = count > 0 ? count : 0;
    m_pointsUsed = false;
    ScheduleStep();
}

void CSimulatedMachine::ScheduleStep()
{
    // One pending step at most: if each queued move started a chain of its own, the chains would
    // add up and the machine would run too fast.
    if (m_stepPending || !HasWork())
        return;
    m_stepPending = true;
    Post(m_settings.stepMs, [this] { Step(); });
}

void CSimulatedMachine::Step()
{
    m_stepPending = false;
    // The budget is in seconds: 20 ms at a time scale of 2 gives 0.04 s. A move that ends early
    // passes the rest on, so several short moves can finish within one step and the pace does not
    // depend on the step length.
    double budget = m_settings.stepMs / 1000.0 * m_settings.timeScale;
    while (budget > 0.0) {
        if (m_homing) {
            if (!m_motorsOn)
                break;
            AdvanceHoming(budget);
            continue;
        }
        SMove* move = CurrentMove();
        if (!move || !MayRun(*move))
            break;
        if (!move->started && !StartMove(*move))
            continue;
        if (move->kind == EMoveKind::Scan) {
            AdvanceScan(*move, budget); // pops the move once its last point is out
            continue;
        }
        if (move->kind == EMoveKind::Rotate) {
            // The angle is absolute and not wrapped: going from 350 to 10 turns back by 340
            // degrees and not on by 20.
            const double remaining = move->angle - m_angle;
            const double reach = m_settings.rotarySpeed * budget;
            if (std::abs(remaining) > reach) {
                m_angle += std::copysign(reach, remaining);
                budget = 0.0;
                break;
            }
            m_angle = move->angle;
            budget = std::max(0.0, budget - std::abs(remaining) / m_settings.rotarySpeed);
            FinishMove(*move);
            continue;
        }
        // The probe may have been moved since the move was planned (homing, a rack move
        // that went first, a new part): plan again from where it stands.
        if (!move->evaluated ||
            Length(m_position - (move->from + move->travelled * move->direction)) > kPositionTolerance)
            Evaluate(*move);
        const double speed = move->kind == EMoveKind::Probe ? m_probeSpeed : m_traverseSpeed;
        const double remaining = move->stopAt - move->travelled;
        // Example: at 10 inches per second and 0.05 s, 0.5 inch is within reach; with 0.3 to go
        // the move ends here and 0.02 s is left for the next. The tolerance avoids an extra step
        // for a remainder of mere rounding.
        if (speed * budget < remaining - kPositionTolerance) {
            move->travelled += speed * budget;
            m_position = move->from + move->travelled * move->direction;
            budget = 0.0;
            break;
        }
        move->travelled = move->stopAt;
        // The end is computed from the start of the move and not added up step by step, so
        // rounding does not build up.
        m_position = move->from + move->stopAt * move->direction;
        budget = std::max(0.0, budget - remaining / speed);
        FinishMove(*move);
    }
    // This reports a move still on its way; if FinishMove has already reported the same place,
    // EmitPosition drops it.
    EmitPosition();
    ScheduleStep();
}

// ---- Events -----------------------------------------------------------------------------

SSimVector CSimulatedMachine::ToController(SSimVector point) const
{
    return GetInterfaceTypeInfo(m_settings.interfaceType).millimetres ? point * 25.4 : point;
}

void CSimulatedMachine::EmitPosition()
{
    // A rotation alone leaves the position unchanged, so the angle is compared as well.
    if (m_position == m_lastReported && m_angle == m_lastReportedAngle)
        return;
    m_lastReported = m_position;
    m_lastReportedAngle = m_angle;
    if (m_pendant)
        m_pendant->ShowPosition();
    const SSimVector p = ToController(m_position);
    const double angle = m_angle;
    Emit([p, angle](CJostrelEvents& sink) { sink.OnJostrelPosition(p.x, p.y, p.z, angle); });
}

void CSimulatedMachine::EmitHit(SSimVector centre, short code, double tag, SSimVector direction, bool noisy)
{
    // Noise is added before the pendant and the host get the point, so both see the same value. It
    // is applied in inches, independently on each axis, ahead of the conversion to the
    // controller's unit.
    if (noisy && m_settings.noise > 0.0) {
        const double sigma = m_settings.noise;
        const double nx = Gaussian();
        const double ny = Gaussian();
        const double nz = Gaussian();
        centre = centre + SSimVector{nx, ny, nz} * sigma;
    }
    if (m_pendant && code == JostrelHitCode::kTrigger)
        m_pendant->ShowHit(centre);
    const SSimVector p = ToController(centre);
    const double angle = m_angle;
    Emit([p, angle, code, tag, direction](CJostrelEvents& sink) {
        sink.OnJostrelProbeHit(p.x, p.y, p.z, angle, code, tag, direction.x, direction.y, direction.z);
    });
}

void CSimulatedMachine::EmitError(short code, double tag)
{
    Emit([code, tag](CJostrelEvents& sink) { sink.OnJostrelError(code, tag); });
}

void CSimulatedMachine::Emit(std::function<void(CJostrelEvents&)> event)
{
    // Each event gets one post, and each post delivers the oldest event waiting, so the host
    // receives them in the order they were raised.
    m_outbox.push_back(std::move(event));
    Post(0, [this] { DeliverOne(); });
}

void CSimulatedMachine::Post(int delayMs, std::function<void()> callback)
{
    ++m_posted;
    // A posted callback can outlive the machine. The weak pointer then no longer locks, and the
    // callback returns without touching `this` or the counter.
    std::weak_ptr<int> alive = m_alive;
    m_scheduler.Post(delayMs, [alive, this, callback = std::move(callback)] {
        if (!alive.lock())
            return;
        // Counted off first: the callback may delete the machine.
        --m_posted;
        callback();
    });
}

void CSimulatedMachine::DeliverOne()
{
    if (m_outbox.empty())
        return;
    // The event is taken out of the queue before it runs, so a handler that lets further posts run
    // does not receive it a second time. With no sink set it is dropped.
    const std::function<void(CJostrelEvents&)> event = std::move(m_outbox.front());
    m_outbox.pop_front();
    // The handler may call back into the machine, or even delete it: touch nothing after.
    if (CJostrelEvents* sink = m_sink)
        event(*sink);
}

std::uint64_t CSimulatedMachine::NextRandom()
{
    // SplitMix64 (Steele, Lea, Flood: Fast splittable pseudorandom number generators, 2014):
    // a fixed integer recipe, so a seed gives the same noise with every compiler and library.
    std::uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double CSimulatedMachine::Gaussian()
{
    // Box-Muller: two uniform numbers give two independent standard normal ones.
    if (m_spareGaussian) {
        const double spare = *m_spareGaussian;
        m_spareGaussian.reset();
        return spare;
    }
    // Shifting by 11 leaves 53 bits, as many as a double holds exactly. Subtracting from 1 keeps
    // u1 above zero, where the logarithm would be infinite; u1 = 1 just gives a radius of 0.
    const double u1 = 1.0 - static_cast<double>(NextRandom() >> 11) * 0x1.0p-53; // (0, 1]
    const double u2 = static_cast<double>(NextRandom() >> 11) * 0x1.0p-53;
    const double radius = std::sqrt(-2.0 * std::log(u1));
    const double angle = 2.0 * std::numbers::pi * u2;
    // The second number is kept for the next call. A noisy hit takes three, so it uses up one pair
    // and half of another.
    m_spareGaussian = radius * std::sin(angle);
    return radius * std::cos(angle);
}
