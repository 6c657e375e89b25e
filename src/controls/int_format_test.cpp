/*
 * Runs FormatWithInts over a table of formats, argument lists and expected texts, with
 * SCOPED_TRACE naming the row that fails.
 */
#include "controls/int_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatWithIntsTest, FillsIntegerConversionsInOrder)
{
    struct Case {
        const char* name;
        const char* format;
        std::initializer_list<int> values;
        const char* expected;
    };
    // A conversion that is left alone uses up no value: in "%s and %d" with {5}, the 5 still goes
    // to %d.
    const Case cases[] = {
        {"two values", "Processing %d of %d", {3, 12}, "Processing 3 of 12"},
        {"mnemonic prefix", "&%d: ", {4}, "&4: "},
        {"width and flags", "[%05d|%-3d|%x]", {42, 7, 255}, "[00042|7  |ff]"},
        {"percent sign", "%d%% done", {50}, "50% done"},
        {"text conversion left alone", "%s and %d", {5}, "%s and 5"},
        {"double conversion left alone", "%f", {5}, "%f"},
        {"too few values", "%d of %d", {1}, "1 of %d"},
        {"trailing percent", "100%", {}, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatWithInts(c.format, c.values), c.expected);
    }
}

} // namespace
