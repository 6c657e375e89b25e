// Stand-ins for the settings library in the tests of its loading: loading runs the
// initialisation, which writes "loaded" to the file named by KALVEX_LIBRARY_RECORD; with
// KALVEX_STUB_ENTRY defined the library also exports DLLFunc1, which appends its two
// arguments.
#include <cstdio>
#include <cstdlib>

namespace {

void Record(const char* text)
{
    const char* target = std::getenv("KALVEX_LIBRARY_RECORD");
    if (!target)
        return;
    if (std::FILE* f = std::fopen(target, "a")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

[[gnu::constructor]] void Initialise()
{
    Record("loaded\n");
}

} // namespace

#ifdef KALVEX_STUB_ENTRY
extern "C" [[gnu::visibility("default")]] int DLLFunc1(int a, int b)
{
    char line[64];
    std::snprintf(line, sizeof line, "DLLFunc1 %d %d\n", a, b);
    Record(line);
    return 0;
}
#endif
