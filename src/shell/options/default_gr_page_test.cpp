// The "Graphic Controls" page through the real sheet: the defaults of an empty profile,
// what leaving and OK store, the snap angle's range, and the colour buttons.
#include "shell/options/default_gr_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/typed_profile.h"
#include "shell/options/default_state_page.h"
#include "shell/options/options_test_support.h"

TEST_F(SystemOptionsTest, GraphicControlsShowTheDefaultsAndStoreWhenLeft)
{
    // Both bits start set so the run can show that switching quick zooms off clears the
    // narrow-results bit too, though the script clicks nothing for that one.
    g_globalData.Options().Take((1u << optionbit::kQuickZooms) | (1u << optionbit::kNarrowResults));
    ASSERT_TRUE(WriteProfileInt(kSystemSettings, "Quick Zooms", 1));
    Run([&](CDialogScript& d) {
        Show(d, DefaultGrPage::IDD);
        EXPECT_EQ(d.Text(5048), "Plane");
        EXPECT_EQ(d.Text(5049), "Cylinder");
        EXPECT_EQ(d.Text(5050), "Sphere");
        EXPECT_EQ(d.Text(5051), "Cone");
        for (UINT id : {5048u, 5049u, 5050u, 5051u, 5751u})
            EXPECT_EQ(d.GetCheck(id), 0) << id;
        EXPECT_EQ(d.Text(5022), "15");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/options_graphic_controls.png"));
        d.Click(5740);  // quick zooms off
        d.Click(5050);
        d.Click(5751);
        d.Type(5022, "45");
        // Moving to another page makes this one store its values, so the cancel that follows must
        // not undo what is checked below.
        Show(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kQuickZooms));
    EXPECT_FALSE(g_optionFlags.IsBitSet(optionbit::kNarrowResults)) << "goes with the quick zooms";
    EXPECT_EQ(GetProfileInt(kSystemSettings, "Quick Zooms", -1), 0);
    EXPECT_EQ(GetProfileInt(kSystemSettings, "sphere", -1), 1);
    // The plane box was left alone yet 0 is expected: leaving writes untouched switches too, and
    // the -1 default would reveal a key that was not written.
    EXPECT_EQ(GetProfileInt(kSystemSettings, "plane", -1), 0);
    EXPECT_EQ(GetProfileInt("Graphic Settings", "Data Cloud", -1), 1);
    EXPECT_EQ(GetProfileInt("Graphic Settings", "Snap Angle", -1), 45);
    EXPECT_EQ(m_host.snapAngle, 45);
    EXPECT_TRUE(m_host.Called("reload graphics"));
    EXPECT_DOUBLE_EQ(GetProfileDouble(kSystemSettings, "cflags", -1), g_optionFlags.GetWord());
}

TEST_F(SystemOptionsTest, GraphicControlsRefuseASnapAngleOutOfRange)
{
    struct Case { const char* name; const char* text; const char* message; };
    // 0 and 181 lie one step outside the range the message names. A fraction such as 1.5 is
    // refused for its form, with a message that gives no range.
    const Case cases[] = {{"zero", "0", "Please enter an integer between 1 and 180."},
                          {"above 180", "181", "Please enter an integer between 1 and 180."},
                          {"not whole", "1.5", "Please enter an integer."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CDialogScript& d) {
            Show(d, DefaultGrPage::IDD);
            d.Type(5022, c.text);
            d.Click(IDOK);
            // A refused OK leaves the sheet open, so the script still has to cancel it.
            EXPECT_TRUE(d.IsOpen());
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(m_script.LastMessage(), c.message);
        // Reading back the default -1 shows that the refused text did not reach the profile, in
        // this case or an earlier one.
        EXPECT_EQ(GetProfileInt("Graphic Settings", "Snap Angle", -1), -1);
    }
}

TEST_F(SystemOptionsTest, TheColourButtonsStoreTheChosenColourAtOnce)
{
    struct Case { const char* name; UINT button; bool cancel; const char* keys[3]; const char* values[3]; bool repaint; };
    const Case cases[] = {
        {"pure red background", 1000, false, {"BackR", "BackG", "BackB"}, {"1.000000", "0.000000", "0.000000"}, true},
        {"solid colour", 1001, false, {"R", "G", "B"}, {"1.000000", "0.000000", "0.000000"}, false},
        {"cancelled", 1000, true, {"BackR", "BackG", "BackB"}, {"", "", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder; otherwise the background stored by the first case would
        // still be there when the cancelled case expects empty strings.
        SetProfileFolder(testsupport::MakeTempDir("graphic-colours"));
        m_host = ScriptedOptionsHost();
        m_script.OnDialog([&](CDialogScript& d) {
            Show(d, DefaultGrPage::IDD);
            d.Click(c.button);
            // Cancelling the sheet shows that the colour is stored by its button and does not wait
            // for OK.
            d.Click(IDCANCEL);
        });
        // A COLORREF keeps red in its low byte, so 0x0000FF is pure red: 255 of 255 gives
        // "1.000000", while green and blue give "0.000000".
        if (c.cancel)
            m_script.CancelColorDialog();
        else
            m_script.ChooseColor(0x0000FF);
        m_options.OnSystemOptions();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GetProfileString("Graphic Settings", c.keys[i]), c.values[i]) << c.keys[i];
        EXPECT_EQ(m_host.Called("background"), c.repaint);
        EXPECT_EQ(GetProfileString("Graphic Settings", "CC 3"), c.cancel ? "" : "16777215.000000");
    }
}
