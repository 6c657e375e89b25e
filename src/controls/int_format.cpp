/*
 * Replaces printf-style integer conversions one at a time with values from a list, so the format
 * cannot ask for more arguments than there are.
 */
#include "controls/int_format.h"

#include <cstdio>
#include <cstring>
#include <vector>

std::string FormatWithInts(const std::string& format, std::initializer_list<int> values)
{
    std::vector<int> args(values);
    size_t next = 0;
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[flags][width][.precision]conversion, without '*' or length modifiers.
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j]))
            ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        const std::string conversion = format.substr(i, j - i + 1);
        // An unsupported conversion, or one without a value left, stays as text: "%d of %d" with
        // only 3 gives "3 of %d". Just the '%' is copied here; the loop copies the rest.
        if (j >= format.size() || !std::strchr("diuxXoc", format[j]) || next >= args.size() || conversion.size() > 24) {
            out += format[i];
            continue;
        }
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), args[next++]);
        out += buffer;
        // Stops on the conversion letter; the loop's increment then steps past it.
        i = j;
    }
    return out;
}
