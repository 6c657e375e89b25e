// The wrapper of the part-program tracking control (child id 99): it is told the program's
// name, switched on and off, and given a summary of every run. Without a control tracking
// is off: the calls do nothing and IsReady is false.
#pragma once
#include "platform/date_time.h"

#include <array>
#include <memory>
#include <string>

class CAmbritControl;

class CAmbrit {
public:
    CAmbrit();
    ~CAmbrit();
    CAmbrit(const CAmbrit&) = delete;
    CAmbrit& operator=(const CAmbrit&) = delete;

    /// The control's class id.
    [[nodiscard]] static const char* GetClsid() { return "1d4c7c17-38ee-11d3-bc29-0050040fe753"; }

    /// Builds and owns the tracking control.
    bool Create();
    /// Attaches a control the caller keeps (not owned); null detaches.
    void Attach(CAmbritControl* control);
    [[nodiscard]] CAmbritControl* GetControl() const { return m_control; }

    /// 1: the program being tracked (texts are Windows-1252); the result is not used.
    short SetProgramName(const std::string& programName);
    /// 2, 5: tracking on and off.
    void Activate();
    void Deactivate();
    /// 3: tracking can take a program name now.
    [[nodiscard]] bool IsReady() const;
    /// 7: one finished run: start and end, the fixture-usage texts 7, 8, 9, the operator
    /// and the serial number, the five run counters and the program name.
    short ReportRun(CTime runStart, CTime runEnd, const std::array<std::string, 5>& texts,
                    const std::array<short, 5>& counters, const std::string& programName);

private:
    std::unique_ptr<CAmbritControl> m_owned;
    CAmbritControl* m_control = nullptr;
};
