// The wrapper through which the main frame calls the probe-head control (child id 98).
// The control is the program's built-in head; without one the calls do nothing and the
// head reads as standing at (0, 0) with its lamps off. Angles in degrees.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class CDeviceScheduler;
class CPivorelControl;
struct SControlFont;

class CPivorel {
public:
    CPivorel();
    ~CPivorel();
    CPivorel(const CPivorel&) = delete;
    CPivorel& operator=(const CPivorel&) = delete;

    /// The control's class id.
    [[nodiscard]] static const char* GetClsid() { return "b6f037a3-9b8b-11d0-a5db-00400141aada"; }

    /// Builds and owns the head control; it moves on the scheduler, which must outlive it.
    bool Create(CDeviceScheduler& scheduler);
    /// Attaches a control the caller keeps (not owned), moving on the scheduler when one is
    /// given; null detaches.
    void Attach(CPivorelControl* control, CDeviceScheduler* scheduler = nullptr);
    [[nodiscard]] CPivorelControl* GetControl() const { return m_control; }

    /// Property 3: 3 normally, 0 for a motorised head.
    void SetHeadMode(short mode);
    [[nodiscard]] short GetHeadMode() const;
    /// 8, 9: the current A and B angles.
    [[nodiscard]] double GetAngleA() const;
    [[nodiscard]] double GetAngleB() const;
    /// 6: asks the head to index to (A, B); true when the request was accepted.
    bool MoveHeadTo(double angleA, double angleB);
    /// The head raises no event when it arrives: its M lamp goes out. Calls `done` once the
    /// head has stopped at (A, B) after a MoveHeadTo (true), or when it refused the request
    /// (lamp E), stopped elsewhere or was still short of it after `limitMs` of the device
    /// clock (false). Watched on the device clock, so `done` never runs inside this call;
    /// without a control or a clock the head is judged as it stands now, inside the call.
    void WhenAt(double angleA, double angleB, int limitMs, std::function<void(bool arrived)> done);
    /// 11, 12, 13: the status lamps C, E and M.
    [[nodiscard]] bool GetStatusC() const;
    [[nodiscard]] bool GetStatusE() const;
    [[nodiscard]] bool GetStatusM() const;

    /// Properties 1, 2, 4, 5 and methods 7, 10: declared by the control, never used by the
    /// program; without a control they read 0.
    [[nodiscard]] short GetProperty1() const;
    void SetProperty1(short value);
    [[nodiscard]] short GetProperty2() const;
    void SetProperty2(short value);
    [[nodiscard]] double GetProperty4() const;
    void SetProperty4(double value);
    [[nodiscard]] double GetProperty5() const;
    void SetProperty5(double value);
    [[nodiscard]] short CallId7();
    [[nodiscard]] short CallId10();
    /// Stock BackColor (-501), ForeColor (-513) and Font (-512); without a control black
    /// and the default font.
    [[nodiscard]] std::uint32_t GetBackColor() const;
    void SetBackColor(std::uint32_t colour);
    [[nodiscard]] std::uint32_t GetForeColor() const;
    void SetForeColor(std::uint32_t colour);
    [[nodiscard]] SControlFont GetFont() const;
    void SetFont(const SControlFont& font);

private:
    /// Standing still at (A, B).
    [[nodiscard]] bool IsAt(double angleA, double angleB) const;
    void WatchArrival(double angleA, double angleB, int leftMs, std::function<void(bool)> done);

    std::unique_ptr<CPivorelControl> m_owned;
    CPivorelControl* m_control = nullptr;
    CDeviceScheduler* m_scheduler = nullptr;
    /// Watches posted on the clock check it, as the wrapper may go before they run.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
