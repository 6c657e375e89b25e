// The string table as the operator reads it: the program calls itself by one name.
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StringTableTest, EveryTextNamesTheProgramKalvex)
{
    std::vector<unsigned> former;
    int texts = 0;
    for (unsigned id = 0; id < 0x10000; ++id) {
        if (!HasString(id))
            continue;
        ++texts;
        if (LoadString(id).find("Pordan") != std::string::npos)
            former.push_back(id);
    }
    EXPECT_GT(texts, 100) << "the table was read";
    EXPECT_TRUE(former.empty()) << "ids " << ::testing::PrintToString(former);
}
