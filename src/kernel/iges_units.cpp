/*
 * Finds the length unit of an IGES file and its size in inches. ParseIgesGlobalUnits reads the two
 * delimiters from the global section, splits the rest with SplitParams and returns the unit flag
 * and name. IgesUnitInches and IgesUnitIsMetric take such a pair and look it up through FindUnit
 * in one constant table. An unknown unit is not an error there: it gives 0 inches and counts as
 * not metric.
 */
#include "kernel/iges_units.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace {

struct Unit {
    int flag;
    const char* names[3];
    double inches;
    bool metric;
};

constexpr double kMm = 1.0 / 25.4;
// Flag 3 has no row, because it means that the name decides. Spare name slots are null and must be
// skipped when comparing.
const Unit kUnits[] = {
    {1, {"IN", "INCH", nullptr}, 1.0, false},
    {2, {"MM", nullptr, nullptr}, kMm, true},
    {4, {"FT", "FOOT", nullptr}, 12.0, false},
    {5, {"MI", "MILE", nullptr}, 63360.0, false},
    {6, {"M", "METER", "METRE"}, 1000.0 * kMm, true},
    {7, {"KM", nullptr, nullptr}, 1.0e6 * kMm, true},
    {8, {"MIL", nullptr, nullptr}, 0.001, false},
    {9, {"UM", "MICRON", nullptr}, 0.001 * kMm, true},
    {10, {"CM", nullptr, nullptr}, 10.0 * kMm, true},
    {11, {"UIN", "MICROINCH", nullptr}, 1.0e-6, false},
};

const Unit* FindUnit(int unitFlag, std::string_view unitName)
{
    if (unitFlag != 3) {
        for (const Unit& u : kUnits)
            if (u.flag == unitFlag)
                return &u;
        return nullptr;
    }
    std::string name(unitName);
    // Whitespace goes everywhere, not just at the ends, and case is levelled, so " ft " matches
    // FT. The lambdas take unsigned char because the cctype functions are undefined for negative
    // values.
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }), name.end());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const Unit& u : kUnits)
        for (const char* n : u.names)
            if (n && name == n)
                return &u;
    return nullptr;
}

/// Splits free-format parameters, reading Hollerith strings (nHtext) whole. False when a
/// string's length is not a number or runs past the section.
bool SplitParams(std::string_view text, char paramDelim, char recordDelim, std::vector<std::string>& out)
{
    std::string current;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == paramDelim || c == recordDelim) {
            out.push_back(current);
            current.clear();
            ++i;
            if (c == recordDelim)
                break;
            continue;
        }
        if (c == 'H' && !current.empty() &&
            std::all_of(current.begin(), current.end(), [](unsigned char d) { return std::isdigit(d) || d == ' '; })) {
            std::string digits = current;
            digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
            size_t length = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
            // The length is compared with what is left after the H, not added to i, so a huge
            // count cannot overflow the sum.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
                length > text.size() - i - 1)
                return false;
            // For "4Hp,od," the count 4 is replaced by "p,od" and i lands on the comma after it,
            // which then closes the parameter.
            current = std::string(text.substr(i + 1, length));
            i += 1 + length;
            continue;
        }
        // Leading spaces are dropped but later ones stay, which is why the unit flag is trimmed at
        // its end afterwards.
        if (c != ' ' || !current.empty())
            current += c;
        ++i;
    }
    // Text not closed by a delimiter is not handed over: a section ending in "2HMM" without its
    // record delimiter comes out one parameter short.
    return true;
}

} // namespace

// Returns 0 for an unknown unit, so a caller must test for that before scaling by the result.
double IgesUnitInches(int unitFlag, std::string_view unitName)
{
    const Unit* u = FindUnit(unitFlag, unitName);
    return u ? u->inches : 0.0;
}

bool IgesUnitIsMetric(int unitFlag, std::string_view unitName)
{
    const Unit* u = FindUnit(unitFlag, unitName);
    return u && u->metric;
}

bool ParseIgesGlobalUnits(std::string_view globalText, int& unitFlag, std::string& unitName)
{
    // The first two parameters name the delimiters; an empty one keeps the default.
    char paramDelim = ',';
    char recordDelim = ';';
    size_t pos = 0;
    // Each call moves pos past one parameter and the character after it. For "1H,,1H;," the first
    // call takes the comma and stops at 4, the second takes the semicolon and stops at 8.
    auto readDelim = [&](char& delim) {
        if (globalText.substr(pos, 2) == "1H" && pos + 2 < globalText.size()) {
            delim = globalText[pos + 2];
            pos += 3;
        }
        if (pos < globalText.size())
            ++pos; // the delimiter after this parameter
    };
    readDelim(paramDelim);
    readDelim(recordDelim);
    std::vector<std::string> params;
    if (pos > globalText.size() || !SplitParams(globalText.substr(pos), paramDelim, recordDelim, params))
        return false;
    // Parameters 3 on; the unit flag is parameter 14 and the name 15.
    if (params.size() < 13)
        return false;
    // An empty flag is the format's default, inches.
    if (params[11].empty()) {
        unitFlag = 1;
    } else {
        std::string flag = params[11];
        while (!flag.empty() && flag.back() == ' ')
            flag.pop_back();
        // from_chars does not accept a leading plus sign, so it is removed first.
        if (!flag.empty() && flag.front() == '+')
            flag.erase(0, 1);
        // The whole text must be used up, so "2X" is refused, though unitFlag has been set to 2 by
        // then. unitName changes only on success.
        const auto [end, error] = std::from_chars(flag.data(), flag.data() + flag.size(), unitFlag);
        if (error != std::errc() || end != flag.data() + flag.size())
            return false;
    }
    unitName = params[12];
    return true;
}
