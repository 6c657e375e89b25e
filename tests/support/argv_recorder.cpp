// A program for the tests of program start: writes the arguments it was given, each
// followed by a zero byte, to the file named by KALVEX_ARGV_RECORD (through a temporary
// file, so the record appears whole).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    return std::rename(temporary.c_str(), target) == 0 ? 0 : 4;
}
