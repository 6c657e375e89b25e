// A program for the tests of program start: writes the arguments it was given, each
// followed by a zero byte, to the file named by KALVEX_ARGV_RECORD (through a temporary
// file, so the record appears whole), then says it is written with one byte on the pipe
// KALVEX_ARGV_RECORD_READY_FD names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* target = std::getenv("KALVEX_ARGV_RECORD");
    if (!target)
        return 2;
    const std::string temporary = std::string(target) + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fclose(f);
    if (std::rename(temporary.c_str(), target) != 0)
        return 4;
    if (const char* ready = std::getenv("KALVEX_ARGV_RECORD_READY_FD")) {
        [[maybe_unused]] const ssize_t n = ::write(std::atoi(ready), "w", 1);
    }
    return 0;
}
