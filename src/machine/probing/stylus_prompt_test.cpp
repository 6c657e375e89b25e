// Message 178 when no stylus is qualified: without a stylus manager it says so and the
// command ends; with one, Yes opens it and the command goes on when a tip is active then.
#include "machine/probing/stylus_prompt.h"

#include "model/global_data.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class StylusPromptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetStylusManagerOpener({});
        g_stylusDb.Reset();
    }
    CScriptedDriver m_script;
};

} // namespace

TEST_F(StylusPromptTest, WithoutAManagerTheMessageSaysSoAndTheCommandEnds)
{
    EXPECT_FALSE(AskForStylus(10056));
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const CScriptedDriver::ShownMessage& shown = m_script.MessageBoxes().front();
    EXPECT_NE(shown.text.find("no active or qualified stylus"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("No stylus manager is open"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.text.find("Press <Yes>"), std::string::npos) << "no Yes that does nothing";
    EXPECT_EQ(shown.type & 0xF, static_cast<UINT>(MB_OK));
}

TEST_F(StylusPromptTest, YesOpensTheManagerForTheCommand)
{
    std::vector<unsigned> opened;
    SetStylusManagerOpener([&](unsigned command) {
        opened.push_back(command);
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 0.125;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    });
    m_script.AnswerMessageBox(IDNO);
    EXPECT_FALSE(AskForStylus(10054));
    EXPECT_TRUE(opened.empty());

    m_script.AnswerMessageBox(IDYES);
    EXPECT_TRUE(AskForStylus(10054)) << "a tip is active after the manager";
    EXPECT_EQ(opened, std::vector<unsigned>{10054});
}
