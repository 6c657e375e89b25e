// IGES files: the global-section parser of our own reads any bytes in this process and
// answers yes or no; the translator reads the same bytes as a file in its child process,
// so a crash inside it is a refused file, never a crash here. What comes back is either a
// failure with no shapes or shapes with a known length unit.
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "kernel/iges_units.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The translator reads files only: each input goes through one scratch file, removed at exit.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        std::atexit([] { std::remove(ScratchFile().c_str()); });
        return "/tmp/kalvex-fuzz-iges-" + std::to_string(::getpid()) + ".igs";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int flag = 0;
    std::string name;
    if (ParseIgesGlobalUnits(text, flag, name) && IgesUnitInches(flag, name) < 0.0)
        __builtin_trap();

    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    HwIgesImport import;
    const IwStatus status = hwiges_ReadIges(ScratchFile(), import);
    if (status != IW_SUCCESS) {
        if (!import.breps.empty())
            __builtin_trap(); // a failure hands nothing over
        return 0;
    }
    if (import.breps.empty() || import.breps.size() > 2 || !(import.inchesPerUnit > 0.0) ||
        !std::isfinite(import.inchesPerUnit))
        __builtin_trap();
    for (const auto& brep : import.breps)
        if (!brep || (brep->GetFaceCount() == 0 && brep->GetCurveCount() == 0))
            __builtin_trap();
    return 0;
}
