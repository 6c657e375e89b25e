// The common dialog base on a dialog that places the reserved ids.
#include "controls/dialog_default.h"

#include "model/global_data.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/slider_ctrl.h"

#include <gtest/gtest.h>

namespace {

// kOther is one past the reserved slider ids 5196 to 5198, so it shows that the colouring stops
// exactly at the end of that range.
enum : UINT { kDirection = 301, kPlain = 302, kOther = 5199 };

// Registered during static initialisation, so the tests can open the dialog by its number 9301.
// The prompt text is long and its control large, which gives the repaint test enough red pixels to
// count.
const CDialogTemplateRegistration kReserved(9301, [] {
    using namespace dlg;
    return CDialogTemplate(9301, "Reserved", Column{
        Row{Push(5219, "X"), Push(5220, "Y"), Push(5658, "Z"), Push(246, "N"), Push(270, "P")},
        Static(5147, "Information"),
        Static(5671, "PROMPT PROMPT PROMPT").Width(260).Height(30),
        Static(kPlain, "Plain"),
        Row{Slider(5196), Slider(kOther)},
        Combo(kDirection),
        OkCancel(),
    });
});

// Holds no reserved id at all, for the case where the base class has nothing to decorate.
const CDialogTemplateRegistration kBare(9302, [] {
    using namespace dlg;
    return CDialogTemplate(9302, "Bare", Column{Static(kPlain, "Plain"), OkCancel()});
});

// Option bit 1 (tool tips) for the test's length.
class ToolTipOption {
public:
    // The whole option word is saved in the initialiser, before the body changes the bit.
    explicit ToolTipOption(bool on) : m_saved(g_optionFlags.GetWord()) { g_optionFlags.SetOption(optionbit::kToolTips, on); }
    // Restoring in the destructor keeps the option from leaking into later tests, even when an
    // assertion leaves the scope early.
    ~ToolTipOption() { g_globalData.Options().Take(m_saved); }

private:
    std::uint32_t m_saved;
};

// Compares each button's window with its unpressed picture, which proves that the bitmaps were
// registered, loaded and used for sizing.
TEST(CDialogDefaultTest, ReservedButtonsBecomePicturesOfTheirBitmapSize)
{
    CScriptedDriver script;
    CDialogDefault dialog(9301);
    // The script is handed over before DoModal, since that call does not return until the dialog
    // closes.
    script.OnDialog([](CDialogScript& d) {
        for (UINT id : {5219u, 5220u, 5658u, 246u, 270u}) {
            SCOPED_TRACE(id);
            CRect rect;
            d.Item(id)->GetWindowRect(&rect);
            CBitmap picture;
            // Picks the unpressed picture of each id; the remaining case, 5658, falls through to
            // 607.
            ASSERT_TRUE(picture.LoadBitmap(id == 246 ? 733 : id == 270 ? 735 : id == 5219 ? 603 : id == 5220 ? 605 : 607));
            EXPECT_EQ(rect.Size(), picture.GetBitmapDimension());
            EXPECT_TRUE(d.Item(id)->GetStyle() & BS_OWNERDRAW);
        }
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The tips are registered whether or not the option is set; only showing them depends on it. That
// is why the tool count and the stored text are checked the same way in both cases.
TEST(CDialogDefaultTest, ZeroButtonTipsShowOnlyWithTheOptionBit)
{
    struct Case {
        const char* name;
        bool option;
        std::string expected;
    };
    const Case cases[] = {{"option set", true, "Toggles the Y between 0.00 and PCS values."}, {"option clear", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before DoModal, because OnInitDialog reads the option bit only once.
        ToolTipOption option(c.option);
        CScriptedDriver script;
        CDialogDefault dialog(9301);
        script.OnDialog([&](CDialogScript& d) {
            EXPECT_EQ(dialog.GetToolTips().GetToolCount(), 3);
            EXPECT_EQ(dialog.GetToolTips().GetText(d.Item(5658)), "Toggles the Z between 0.00 and PCS values.");
            d.Hover(5220);
            EXPECT_EQ(d.ShownToolTip(), c.expected);
            d.Click(IDCANCEL);
        });
        dialog.DoModal();
    }
}

// The tool-tip window is created even when no button uses it, so the handle is valid while the
// tool count is 0.
TEST(CDialogDefaultTest, ADialogWithoutReservedIdsOpensAsAPlainOne)
{
    ToolTipOption option(true);
    CScriptedDriver script;
    CDialogDefault dialog(9302);
    script.OnDialog([&](CDialogScript& d) {
        EXPECT_EQ(dialog.GetToolTips().GetToolCount(), 0);
        EXPECT_TRUE(dialog.GetToolTips().m_hWnd != nullptr);
        EXPECT_EQ(d.Text(kPlain), "Plain");
        d.PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CDialogDefaultTest, ReservedStaticsGetTheirColours)
{
    CScriptedDriver script;
    CDialogDefault dialog(9301);
    script.OnDialog([&](CDialogScript& d) {
        struct Case {
            UINT id;
            bool coloured;
            COLORREF text;
        };
        // The text colour of the uncoloured cases is a filler, since the loop moves on before
        // comparing it.
        const Case cases[] = {{5147, true, RGB(0, 0, 255)}, {5671, true, RGB(255, 0, 0)},
                              {5196, true, RGB(1, 2, 3)}, {kPlain, false, 0}, {kOther, false, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            CDC dc;
            // An unusual starting colour makes an untouched text colour visible: 5196 must still
            // report (1, 2, 3) after the call.
            dc.SetTextColor(RGB(1, 2, 3));
            // Calls the handler directly with its own DC, so the colours it sets can be read back
            // without painting.
            const HBRUSH brush = dialog.OnCtlColor(&dc, d.Item(c.id), CTLCOLOR_STATIC);
            EXPECT_EQ(brush != nullptr, c.coloured);
            if (!c.coloured)
                continue;
            EXPECT_EQ(GetBrushColor(brush), GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(dc.GetTextColor(), c.text);
            EXPECT_EQ(dc.GetBkColor(), GetSysColor(COLOR_BTNFACE));
        }
        CDC dc;
        EXPECT_EQ(dialog.OnCtlColor(&dc, d.Item(5671), CTLCOLOR_EDIT), nullptr) << "only static colouring";
        // A missing window must give the default colours instead of being dereferenced.
        EXPECT_EQ(dialog.OnCtlColor(&dc, nullptr, CTLCOLOR_STATIC), nullptr);
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
}

// Paints the prompt twice and inspects the pixels, so a colour that only held for the first
// painting would be caught.
TEST(CDialogDefaultTest, RedPromptKeepsItsColourOnEveryRepaint)
{
    CScriptedDriver script;
    CDialogDefault dialog(9301);
    script.OnDialog([&](CDialogScript& d) {
        CRect prompt;
        d.Item(5671)->GetWindowRect(&prompt);
        // GetWindowRect gives screen coordinates, while the pixels of the shot are addressed
        // relative to the dialog.
        dialog.ScreenToClient(&prompt);
        for (int repaint = 0; repaint < 2; ++repaint) {
            SCOPED_TRACE(repaint);
            CBitmap shot;
            ASSERT_TRUE(dialog.PrintWindow(shot));
            int red = 0;
            for (int y = prompt.top; y < prompt.bottom; ++y)
                for (int x = prompt.left; x < prompt.right; ++x) {
                    const COLORREF c = shot.GetPixel(x, y);
                    // The limits are loose so that smoothed glyph edges count as well: (230, 60,
                    // 60) passes, while (255, 128, 128) does not.
                    if (GetRValue(c) > 200 && GetGValue(c) < 90 && GetBValue(c) < 90)
                        ++red;
                }
            EXPECT_GT(red, 20) << "the prompt's text is drawn red";
            // The bottom right corner lies clear of the text, so it shows the brush that filled
            // the control.
            EXPECT_EQ(shot.GetPixel(prompt.right - 1, prompt.bottom - 1), GetSysColor(COLOR_BTNFACE));
            // Marks the control for repainting and lets the messages run, so the second pass looks
            // at a fresh painting.
            d.Item(5671)->Invalidate();
            d.Pump();
        }
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
}

// Covers the six directions and one code that is not in the table. For '5' the label is 1257 and
// the code must keep its starting value 'q'.
TEST(CDialogDefaultTest, SelectedDirectionGivesItsLabelAndSetsTheApproachCode)
{
    struct Case {
        const char* name;
        char data;
        UINT label;
        char code;
    };
    const Case cases[] = {{"+X", '6', 1447, '6'}, {"-X", '4', 1448, '4'}, {"+Y", '9', 1449, '9'}, {"-Y", '1', 1450, '1'},
                          {"+Z", '8', 1451, '8'}, {"-Z", '2', 1452, '2'}, {"3-D", '5', 1257, 'q'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CDialogDefault dialog(9301);
        script.OnDialog([&](CDialogScript& d) {
            // A first item with data that matches no direction puts the tested one at index 1, so
            // reading the wrong item would give 1257.
            EXPECT_EQ(dialog.AddComboItem(kDirection, "first", 'q'), 0);
            EXPECT_EQ(dialog.AddComboItem(kDirection, c.name, static_cast<DWORD>(c.data)), 1);
            char code = 'q';
            d.Select(kDirection, 1);
            EXPECT_EQ(dialog.GetSelectedDirection(kDirection, code), c.label);
            EXPECT_EQ(code, c.code);
            d.Click(IDCANCEL);
        });
        dialog.DoModal();
    }
}

TEST(CDialogDefaultTest, NoSelectionGivesNotApplicableAndKeepsTheCode)
{
    CScriptedDriver script;
    CDialogDefault dialog(9301);
    script.OnDialog([&](CDialogScript& d) {
        dialog.AddComboItem(kDirection, "+X", '6');
        // Index -1 clears the selection, so the item just added must not be reported.
        static_cast<CComboBox*>(d.Item(kDirection))->SetCurSel(-1);
        // Starts from a code outside the direction table, so an accidental write of '6' from the
        // only item would show.
        char code = '5';
        EXPECT_EQ(dialog.GetSelectedDirection(kDirection, code), 1257u);
        EXPECT_EQ(code, '5');
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
}

TEST(CDialogDefaultTest, PromptLineShowsAndClears)
{
    CScriptedDriver script;
    CDialogDefault dialog(9301);
    script.OnDialog([&](CDialogScript& d) {
        dialog.ShowPrompt(1175);
        EXPECT_EQ(d.Text(5671), "Enter a value between the valid ranges listed.");
        // Follows a visible text on purpose, since clearing an empty line would prove nothing.
        dialog.ShowPrompt(0);
        EXPECT_EQ(d.Text(5671), "");
        dialog.ShowPromptFormat(36, 7);
        EXPECT_EQ(d.Text(5671), "Processing 7 of %d") << "a conversion without its value stays as it is";
        dialog.ShowPromptFormat(0, 7);
        EXPECT_EQ(d.Text(5671), "");
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
}

} // namespace
