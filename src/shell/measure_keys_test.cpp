// The measure keys of the main window's accelerator tables reach the measure commands.
#include "machine/measure/measure_commands.h"
#include "shell/mainframe.h"
#include "shell/mainframe_resources.h"
#include "support/main_frame_test.h"

#include <algorithm>
#include <vector>

namespace {

class MeasureKeysTest : public testsupport::MainFrameTest {
protected:
    MeasureKeysTest() : MainFrameTest("measure-keys") {}
};

} // namespace

TEST_F(MeasureKeysTest, EveryMeasureKeyOfTheNormalTableIsRouted)
{
    const std::vector<ACCEL> keys = MainFrameAccelerators(FrameResource::kNormalKeys);
    // These are command ids, compared below with ACCEL::cmd, so a command moved to another key
    // still passes, while one dropped from the normal table fails.
    const unsigned ids[] = {10052, 10053, 10054, 10055, 10056, 10057, 10058, 10059, 10060, 10061, 10062, 10063,
                            40009, 40011, 40012, 40013, 40014, 40015, 40016, 40017, 40018, 342,   436,
                            441,   689,   40021, 10189, 40045};
    for (const unsigned id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [id](const ACCEL& a) { return a.cmd == id; }));
        bool enabled = false;
        // An entry in the table is not enough, because the measure commands must also know its id.
        // Whether the command is enabled at this moment is not checked.
        EXPECT_TRUE(m_frame->m_measure.GetMeasureCommandState(id, enabled));
    }
}
