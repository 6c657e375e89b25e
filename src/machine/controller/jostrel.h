// The wrapper through which the main frame calls the motion-controller control (child id
// 6). Create builds the control that the "Interface" value selects from the program's
// fixed table (devices/controller_table.h); a test may attach a control of its own. Every
// call goes to the control by its dispatch member; without a control the calls do nothing
// and the queries answer as an idle manual machine would.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class CDeviceScheduler;
class CJostrelControl;
class CJostrelEvents;
struct SControlFont;

class CJostrel {
public:
    CJostrel();
    ~CJostrel();
    CJostrel(const CJostrel&) = delete;
    CJostrel& operator=(const CJostrel&) = delete;

    /// The control's class id.
    [[nodiscard]] static const char* GetClsid() { return "a01c6dc3-f5e4-11cf-b582-444553540000"; }

    /// Builds and owns the controller of the "Interface" value; its events run on the
    /// scheduler (which must outlive it) and go to the sink. False, with no control,
    /// when the table has no controller for the value.
    bool Create(int interfaceValue, CDeviceScheduler& scheduler, CJostrelEvents* sink);
    /// Attaches a control the caller keeps (not owned); null detaches. An owned control is
    /// released.
    void Attach(CJostrelControl* control);
    [[nodiscard]] CJostrelControl* GetControl() const { return m_control; }

    /// 1: resets the controller; called once after creation and at a DCC run's start.
    /// The reset clears the controller's single-step mode: one asked for (control code 1)
    /// is asked for again, so Single Step holds across every reset.
    void ResetController();
    /// 24: halts the current motion. 23: abandons the queued program motion.
    void StopMotion();
    void AbortMotion();
    /// 16: 0 configuration, 1/2 single step on/off, 3 one step, 10/11, 20/21, 30/31 the
    /// X, Y, Z brakes off/on.
    void SendControlCode(short code);
    /// 14: the drive motors are powered. 15: the machine is referenced (homed); a missing
    /// controller counts as homed, so nobody is asked to home it.
    [[nodiscard]] bool AreMotorsOn() const;
    [[nodiscard]] bool IsHomed() const;
    /// 25, 26: motors on and off. 27: starts the home sequence.
    void MotorsOn();
    void MotorsOff();
    void StartHoming();
    /// 28: 1 program (DCC) motion, 0 joystick.
    [[nodiscard]] short GetMode() const;
    /// 4, 5: program motion; joystick motion. Each writes its name to the debug trace first.
    void ModeDCC();
    void ModeJOY();
    /// 5, then 28 until it no longer reads 1: the controller back in joystick motion after a
    /// program-driven sequence. A controller that still reads 1 after 10000 polls is given
    /// up on (logged), so that the program does not hang on it. Returns the polls made.
    int LeaveProgramMotion();
    /// 17: probe points the controller must expect in the path that follows.
    void SetPointCount(short count);
    /// 22, 20: speeds in inches per second.
    void SetTraverseSpeed(double speed);
    void SetProbeSpeed(double speed);
    /// 12: the 3x3 rotation, row after row, that the joystick axes follow.
    void SetJoystickMatrix(const double rows[9]);
    /// 3: queued move with exact stop; 9: queued move that may blend into the next. Machine
    /// coordinates in inches; the tag comes back in the events of the move.
    void MoveTo(double x, double y, double z, double tag);
    void MoveToBlended(double x, double y, double z, double tag);
    /// 6: probing move toward the target; its trigger comes back as event 1 with the tag.
    void ProbeAt(double x, double y, double z, double tag);
    /// 31, 30: exact-stop and blended moves that report the path code through event 5 when
    /// reached; 32 lets the controller go on after that event was acted on.
    void MoveToWithCode(double x, double y, double z, double tag, double pathCode);
    void MoveToBlendedWithCode(double x, double y, double z, double tag, double pathCode);
    void ContinuePath();
    /// 7, 8: around a tip exchange by the rack during a path.
    void BeginRackChange();
    void EndRackChange();
    /// 11: coded scanning-probe setting.
    void SendScanCode(short code);
    /// 21: moves the rotary table to an angle in degrees.
    void RotateTo(double angle);
    /// 2, 10, 13, 18, 19, 29, 33: members the control declares and the program never calls.
    void CallId2();
    void CallId10();
    void CallId13(double value1, double value2, double value3);
    [[nodiscard]] double GetValueId18() const;
    [[nodiscard]] double GetValueId19() const;
    void CallId29();
    void SetValueId33(double value);
    /// Stock BackColor (-501), ForeColor (-513), Font (-512) and Enabled (-514); without a
    /// control the getters give black, the default font and false.
    [[nodiscard]] std::uint32_t GetBackColor() const;
    void SetBackColor(std::uint32_t colour);
    [[nodiscard]] std::uint32_t GetForeColor() const;
    void SetForeColor(std::uint32_t colour);
    [[nodiscard]] SControlFont GetFont() const;
    void SetFont(const SControlFont& font);
    [[nodiscard]] bool GetEnabled() const;
    void SetEnabled(bool enabled);
    /// -552: the text of the control's About box; empty without a control.
    [[nodiscard]] std::string AboutBox() const;
    /// 34: the controller's interface type code; 0 without a control.
    [[nodiscard]] short GetInterfaceType() const;
    /// The controller drives an analogue scanning probe; false without a control.
    [[nodiscard]] bool HasScanningProbe() const;

private:
    std::unique_ptr<CJostrelControl> m_owned;
    CJostrelControl* m_control = nullptr;
    bool m_singleStep = false; ///< control code 1 was sent and 2 not since
};
