/*
 * Decides whether fixed-form IGES text has lost records at its end, by comparing what it holds
 * with what its Terminate record counts. IgesCutShortReason walks the lines once, takes each
 * record's section letter and tallies it, then lets ReadTerminate fetch the expected counts. The
 * tallies, the counts and the section names share one index, the position of the letter in
 * kSections. Text without Start or Global records is passed as whole, since there is nothing to
 * compare.
 */
#include "kernel/iges_sections.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The order matters twice: it indexes kSectionNames and the count arrays, and it is the order
// ReadTerminate expects in the Terminate record.
constexpr std::string_view kSections = "SGDP";
constexpr std::array<const char*, 4> kSectionNames = {"Start", "Global", "Directory Entry", "Parameter Data"};
constexpr std::size_t kLetterColumn = 72; // column 73, 0-based
constexpr std::size_t kTailLength = 8;    // the section letter and a 7-digit sequence number

// Accepts a section letter followed by seven digits or spaces, the last one a digit, so both
// "P0000002" and "P      2" pass.
bool EndsWithTail(std::string_view line)
{
    if (line.size() < kTailLength)
        return false;
    const std::string_view tail = line.substr(line.size() - kTailLength);
    if (std::string_view("SGDPT").find(tail[0]) == std::string_view::npos)
        return false;
    for (std::size_t i = 1; i < tail.size(); ++i)
        if (tail[i] != ' ' && (tail[i] < '0' || tail[i] > '9'))
            return false;
    return tail.back() != ' ';
}

int SectionIndex(char letter)
{
    const std::size_t at = kSections.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The Terminate record: "S0000001G0000004D0000010P0000005", eight columns a section.
bool ReadTerminate(std::string_view line, std::array<long, 4>& counts)
{
    if (line.size() < 32)
        return false;
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        if (line[8 * i] != kSections[i])
            return false;
        // The copy gives strtol a terminated string, which a string_view does not promise. For
        // "D0000010" it holds "0000010" and yields 10.
        const std::string digits(line.substr(8 * i + 1, 7));
        char* end = nullptr;
        counts[i] = std::strtol(digits.c_str(), &end, 10);
        if (end == digits.c_str())
            return false;
    }
    return true;
}

} // namespace

std::string IgesCutShortReason(std::string_view text)
{
    std::array<long, 4> held{};
    int last = -1;
    bool terminated = false;
    std::array<long, 4> counted{};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The tail test looks at the very last character, so a carriage return left in place would
        // make it fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The letter and sequence number end the record, also one whose data field was
        // written too long or too short; a record cut inside its data has neither.
        char letter = 0;
        if (EndsWithTail(line))
            letter = line[line.size() - kTailLength];
        else if (line.size() > kLetterColumn)
            letter = line[kLetterColumn];
        else
            continue;
        // A Terminate record that cannot be parsed leaves terminated false and is reported like a
        // missing one. Whatever follows the record is ignored.
        if (letter == 'T') {
            terminated = ReadTerminate(line, counted);
            break;
        }
        const int section = SectionIndex(letter);
        if (section < 0)
            continue;
        ++held[static_cast<std::size_t>(section)];
        last = section;
    }
    // Not a fixed-form IGES file: nothing to compare with.
    if (held[0] + held[1] == 0)
        return {};
    if (!terminated) {
        const char* in = kSectionNames[static_cast<std::size_t>(last < 0 ? 0 : last)];
        char reason[200];
        std::snprintf(reason, sizeof reason,
                      "The file is cut short: it ends in its %s section, after record %ld, without its "
                      "Terminate record.",
                      in, held[static_cast<std::size_t>(last < 0 ? 0 : last)]);
        return reason;
    }
    // Only a shortage counts; surplus records pass. The first short section in S, G, D, P order is
    // reported: with 1 Parameter Data record held and 5 counted, the text says "holds 1 of the 5".
    for (std::size_t i = 0; i < kSections.size(); ++i)
        if (held[i] < counted[i]) {
            char reason[200];
            std::snprintf(reason, sizeof reason,
                          "The file is cut short: its %s section holds %ld of the %ld records its Terminate "
                          "record counts.",
                          kSectionNames[i], held[i], counted[i]);
            return reason;
        }
    return {};
}
