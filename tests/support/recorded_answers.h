// Compares an answer with the one recorded before a change, value by value; on a length
// mismatch it prints the whole answer in full precision, ready to be recorded again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

inline void ExpectRecordedAnswer(const std::vector<double>& answer, const std::vector<double>& recorded, double limit)
{
    EXPECT_EQ(answer.size(), recorded.size()) << [&] {
        std::string text;
        char buffer[40];
        for (double v : answer) {
            std::snprintf(buffer, sizeof buffer, "%.17g, ", v);
            text += buffer;
        }
        return text;
    }();
    for (size_t i = 0; i < std::min(answer.size(), recorded.size()); ++i)
        EXPECT_NEAR(answer[i], recorded[i], limit) << "value " << i;
}

} // namespace testsupport
