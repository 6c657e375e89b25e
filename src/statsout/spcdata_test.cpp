#include "statsout/spcdata.h"

#include "model/ent_tp.h"
#include "model/spctag_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

TEST(spcdataTest, CopySpcTagsReplacesTheTargetsTags)
{
    ent_tp source, target;
    source.m_spcTagList = new CObList;
    for (const char* name : {"X", "Diameter"}) {
        auto* tag = new spctag_tp;
        tag->m_name = name;
        tag->m_code = 11;
        source.m_spcTagList->AddTail(tag);
    }
    target.m_spcTagList = new CObList;
    target.m_spcTagList->AddTail(new spctag_tp);

    spcdata dialog;
    dialog.CopySpcTags(&target, &source);
    ASSERT_NE(target.m_spcTagList, nullptr);
    ASSERT_EQ(target.m_spcTagList->GetCount(), 2);
    const auto* last = static_cast<spctag_tp*>(target.m_spcTagList->GetTail());
    EXPECT_NE(last, source.m_spcTagList->GetTail());
    EXPECT_EQ(last->m_name, "Diameter");
    EXPECT_EQ(last->m_code, 11);

    ent_tp bare;
    dialog.CopySpcTags(&target, &bare);
    EXPECT_EQ(target.m_spcTagList, nullptr);
}
