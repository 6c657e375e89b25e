// The mapping-mode arithmetic: pixels, hundredths and thousandths of an inch.
#include "platform/ui/dc_mapping.h"

#include "platform/ui/dc.h"

#include <gtest/gtest.h>

TEST(DcMappingTest, MapsPointsByModeResolutionAndOrigins)
{
    struct Case {
        const char* name;
        int mode, dpi;
        CPoint viewport, window, logical, device;
    };
    // With both origins set, 15 - 3 + 10 gives 22 and 25 - 4 + 20 gives 41. In the rounding case 5
    // thousandths at 300 dpi are 1.5 pixels, which become 2; y scales to -1.5, rounds to -2 and is
    // then negated to 2.
    const Case cases[] = {
        {"pixels keep their values", MM_TEXT, 96, {0, 0}, {0, 0}, {15, 25}, {15, 25}},
        {"pixels move by both origins", MM_TEXT, 96, {10, 20}, {3, 4}, {15, 25}, {22, 41}},
        {"one inch at 600 dpi in hundredths", MM_LOENGLISH, 600, {0, 0}, {0, 0}, {100, -100}, {600, 600}},
        {"y grows upwards", MM_LOENGLISH, 600, {0, 0}, {0, 0}, {0, 50}, {0, -300}},
        {"viewport origin stays in pixels", MM_LOENGLISH, 300, {150, 75}, {0, 0}, {10, -10}, {180, 105}},
        {"window origin is logical", MM_LOENGLISH, 300, {0, 0}, {100, -100}, {100, -100}, {0, 0}},
        {"thousandths of an inch", MM_HIENGLISH, 600, {0, 0}, {0, 0}, {1000, -500}, {600, 300}},
        {"thousandths round to the nearest pixel", MM_HIENGLISH, 300, {0, 0}, {0, 0}, {5, -5}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DcMapping m;
        m.mode = c.mode;
        m.dpiX = m.dpiY = c.dpi;
        m.viewportOrg = c.viewport;
        m.windowOrg = c.window;
        EXPECT_EQ(m.LPtoDP(c.logical), c.device);
    }
}

TEST(DcMappingTest, RoundTripsAndLengthsAgree)
{
    // At 600 dpi a hundredth of an inch is exactly 6 pixels, so no rounding is lost and the trip
    // back is exact: x = -12 becomes -72 + 37 = -35 and returns as -12.
    DcMapping m;
    m.mode = MM_LOENGLISH;
    m.dpiX = m.dpiY = 600;
    m.viewportOrg = {37, 91};
    for (const CPoint p : {CPoint(0, 0), CPoint(-12, 850), CPoint(731, -1043)})
        EXPECT_EQ(m.DPtoLP(m.LPtoDP(p)), p);
    EXPECT_EQ(m.LengthToDeviceX(850), 5100); // letter width
    // 6600 pixels at 600 dpi are 11 inches, or 1100 hundredths.
    EXPECT_EQ(m.LengthToLogicalY(6600), 1100);
    m.mode = MM_HIENGLISH;
    // 5100 pixels are 8.5 inches, now counted in thousandths.
    EXPECT_EQ(m.LengthToLogicalX(5100), 8500);
    EXPECT_EQ(m.UnitsPerInch(), 1000);
    m.mode = MM_TEXT;
    EXPECT_EQ(m.LengthToDeviceY(123), 123); // pixels scale by 1
    EXPECT_FALSE(m.YUp());
}
