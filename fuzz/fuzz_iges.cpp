// IGES files: the global-section parser of our own reads any bytes in this process and
// answers yes or no; the translator reads the same bytes as a file in its child process,
// so a crash inside it is a refused file, never a crash here. What comes back is either a
// failure with no shapes or shapes with a known length unit.
// The translator's crashes are faults of their own even though this process lives on: they
// are counted by signal and printed at the end ("translator crashes: ..."), and when
// KALVEX_FUZZ_TRANSLATOR_CRASHES names a folder, each crashing input is kept there.
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "kernel/iges_units.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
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

// How the inputs ended, printed when the fuzzer stops.
struct Tally {
    long inputs = 0;
    long refused = 0;
    std::map<int, long> crashesBySignal;
    long kept = 0;

    // The fuzzer ends with exit(), which destroys the tally.
    ~Tally() { Print(); }
    static Tally& Get()
    {
        static Tally tally;
        return tally;
    }
    void Print() const
    {
        long crashes = 0;
        std::string bySignal;
        for (const auto& [signal, count] : crashesBySignal) {
            crashes += count;
            bySignal += " signal " + std::to_string(signal) + ": " + std::to_string(count) + ";";
        }
        std::fprintf(stderr, "translator crashes: %ld of %ld inputs (%ld refused otherwise);%s\n", crashes, inputs,
                     refused, bySignal.c_str());
    }
};

// Keeps a crashing input under its content's hash, so a crash found again is kept once.
void KeepCrashingInput(std::string_view text)
{
    constexpr long kKeepAtMost = 200;
    const char* folder = std::getenv("KALVEX_FUZZ_TRANSLATOR_CRASHES");
    Tally& tally = Tally::Get();
    if (!folder || !*folder || tally.kept >= kKeepAtMost)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "%016zx.igs", std::hash<std::string_view>{}(text));
    const std::string path = std::string(folder) + "/" + name;
    if (std::ifstream(path).good())
        return;
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ++tally.kept;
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
    Tally& tally = Tally::Get();
    ++tally.inputs;
    if (status != IW_SUCCESS) {
        if (!import.breps.empty())
            __builtin_trap(); // a failure hands nothing over
        if (import.translatorSignal != 0) {
            if (status != HW_IGES_TRANSLATOR_FAILED)
                __builtin_trap(); // a crash is never reported as an answer
            ++tally.crashesBySignal[import.translatorSignal];
            KeepCrashingInput(text);
        } else {
            ++tally.refused;
        }
        return 0;
    }
    if (import.translatorSignal != 0)
        __builtin_trap();
    if (import.breps.empty() || import.breps.size() > 2 || !(import.inchesPerUnit > 0.0) ||
        !std::isfinite(import.inchesPerUnit))
        __builtin_trap();
    for (const auto& brep : import.breps)
        if (!brep || (brep->GetFaceCount() == 0 && brep->GetCurveCount() == 0))
            __builtin_trap();
    return 0;
}
