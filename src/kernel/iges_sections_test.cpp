// The record check of a fixed-form IGES file: a whole file, files cut in each section, and
// texts that are no IGES file at all.
#include "kernel/iges_sections.h"

#include "support/iges_block.h"
#include "support/iges_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The text up to and including the record of the given section and sequence number.
std::string CutAfter(const std::string& text, char section, int sequence)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%07d\n", section, sequence);
    // The trailing newline in tail makes this match only a complete record at the end of its line.
    // The 9 added below covers the letter, seven digits and that newline. A record that does not
    // exist gives an empty string, which the test catches.
    const std::size_t at = text.find(tail);
    return at == std::string::npos ? std::string() : text.substr(0, at + 9);
}

TEST(IgesCutShortReasonTest, TellsAFileCutShortFromAWholeOne)
{
    const std::string whole = testsupport::BoredBlockIgesText();
    struct Case { const char* name; std::string text; const char* reason; };
    // A fragment such as "110,1.0,2.0" has no tail and does not reach column 73, so it is not
    // counted and the message still names record 2. A null reason marks the case whose total
    // depends on the fixture; only the start of its message is compared.
    const Case cases[] = {
        {"whole file", whole, ""},
        {"whole file with CR LF", [&] {
             std::string crlf;
             for (char c : whole)
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }(), ""},
        {"cut in the directory", CutAfter(whole, 'D', 3),
         "The file is cut short: it ends in its Directory Entry section, after record 3, without its Terminate record."},
        {"cut in the parameter data", CutAfter(whole, 'P', 2),
         "The file is cut short: it ends in its Parameter Data section, after record 2, without its Terminate record."},
        {"cut inside a record", CutAfter(whole, 'P', 2) + "110,1.0,2.0",
         "The file is cut short: it ends in its Parameter Data section, after record 2, without its Terminate record."},
        {"records missing before the terminate record",
         CutAfter(whole, 'P', 1) + whole.substr(whole.rfind("S      1G")),
         nullptr},
        {"no IGES file", "not an iges file\n", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text would give an empty reason, so a cut that found no record is stopped here
        // with a clear message.
        ASSERT_FALSE(c.text.empty() && std::string(c.name) != "empty") << "the fixture has no such record";
        const std::string reason = IgesCutShortReason(c.text);
        if (c.reason)
            EXPECT_EQ(reason, c.reason);
        else
            EXPECT_EQ(reason.rfind("The file is cut short: its Parameter Data section holds 1 of the ", 0), 0u) << reason;
    }
}

} // namespace
