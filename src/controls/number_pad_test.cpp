// The number pad through the scripted driver: which keys answer in each mode, typing,
// Enter, probe hits and the keyboard-entry option.
#include "controls/number_pad.h"

#include "model/global_data.h"
#include "platform/ui/button.h"
#include "platform/ui/scripted_driver.h"

#include "platform/ui/dc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Keys are numbered from 1 as on the pad, the id table from 0, so KeyId(3) reads kKeyIds[2]. A key
// of 0 would wrap to a huge index, so callers keep to 1 to 9.
UINT KeyId(int key)
{
    return CNumberPad::kKeyIds[static_cast<size_t>(key - 1)];
}

// Option bit 17 (keyboard entry) for the test's length.
class KeyboardEntry {
public:
    // The whole option word is saved by the member initializer, before the body changes the bit.
    explicit KeyboardEntry(bool on) : m_saved(g_optionFlags.GetWord()) { g_optionFlags.SetOption(optionbit::kAutoDirection, on); }
    // Puts back the whole word, not just the bit. As a destructor it also runs when an ASSERT
    // leaves the test early, so the option does not carry over into the next test.
    ~KeyboardEntry() { g_globalData.Options().Take(m_saved); }

private:
    std::uint32_t m_saved;
};

// Asks AnswerOf directly, with no pad open. An answer need not be the key's own digit: key 7 of
// mode 134 answers 'E'. The `extra` flag adds key 5 in modes 132 and 213 but key 9 in mode 134,
// and `variant` takes key 4 out of mode 133.
TEST(CNumberPadTest, AnswersFollowTheModeTable)
{
    struct Case {
        const char* name;
        int mode;
        bool extra;
        bool variant;
        const char* answers; // keys 1 to 9; '.' for no answer
    };
    const Case cases[] = {
        {"line directions", 132, false, false, "12.4.6.89"},
        {"line directions with 3-D", 132, true, false, "12.456.89"},
        {"directions", 213, false, false, "1234.6789"},
        {"directions with 3-D", 213, true, false, "123456789"},
        {"planes", 133, false, false, ".2.4.6.8."},
        {"planes, second set", 133, false, true, ".2...6.8."},
        {"choices", 134, false, false, ".2.4.6E.."},
        {"choices with the ninth", 134, true, false, ".2.4.6E.9"},
        {"no mode", 0, true, false, "........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key = 1; key <= 9; ++key) {
            const char expected = c.answers[key - 1] == '.' ? 0 : c.answers[key - 1];
            EXPECT_EQ(CNumberPad::AnswerOf(c.mode, key, c.extra, c.variant), expected) << "key " << key;
        }
    }
}

// The picture depends on the mode as well as the key: key 3 is 115 in mode 132 and 10024 in mode
// 213. A number does not mean that the key answers, since key 1 of mode 133 has 103 and yet gives
// no answer there.
TEST(CNumberPadTest, PicturesFollowTheModeAndPlaneVariant)
{
    EXPECT_EQ(CNumberPad::PictureOf(132, 3, false), 115u);
    EXPECT_EQ(CNumberPad::PictureOf(213, 3, false), 10024u);
    EXPECT_EQ(CNumberPad::PictureOf(213, 7, false), 10023u);
    EXPECT_EQ(CNumberPad::PictureOf(134, 7, false), 719u);
    const UINT plain[] = {103, 104, 106, 107, 108, 109, 110, 111, 112};
    // The variant changes the four even keys and leaves the odd ones alone: 2 goes from 104 to
    // 161, 4 and 6 both become 112, and 8 goes from 111 to 160.
    const UINT variant[] = {103, 161, 106, 112, 108, 112, 110, 160, 112};
    for (int key = 1; key <= 9; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(CNumberPad::PictureOf(133, key, false), plain[key - 1]);
        EXPECT_EQ(CNumberPad::PictureOf(133, key, true), variant[key - 1]);
    }
}

// The command number picks the mode: 10054 opens the pad in mode 213, 10052 in mode 132. The
// return value tells how the pad ended, 0 for an answer and -1 for Escape; the answer itself is
// the character in m_result.
TEST(CNumberPadTest, CircleDirectionAnswersKeyThreeAndLineDirectionDoesNot)
{
    CScriptedDriver script;
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) {
        auto* key3 = static_cast<CButton*>(d.Item(KeyId(3)));
        CBitmap inside;
        // Shows that a picture with the number PictureOf gives for this key can be loaded. A
        // failing ASSERT here leaves the lambda, not the whole test.
        ASSERT_TRUE(inside.LoadBitmap(10024));
        EXPECT_NE(key3->GetBitmap(), nullptr);
        EXPECT_EQ(g_numberPad.GetMode(), 213);
        d.Click(KeyId(3));
    });
    EXPECT_EQ(CNumberPad::AskDirection(10054, false), 0);
    EXPECT_EQ(g_numberPad.m_result, '3');

    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) {
        EXPECT_EQ(g_numberPad.GetMode(), 132);
        // A click on a key without an answer must leave the pad open, so the script needs Escape
        // to end the modal call.
        d.Click(KeyId(3));
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(CNumberPad::AskDirection(10052, false), -1);
    EXPECT_TRUE(script.Errors().empty());
}

// The second argument decides whether key 5 answers. With false the click on 5 changes nothing and
// key 8 ends the pad with '8'; with true the same click ends it with '5'.
TEST(CNumberPadTest, KeyFiveAnswersOnlyWhenAllowed)
{
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) {
        d.Click(KeyId(5));
        EXPECT_TRUE(d.IsOpen());
        d.Click(KeyId(8));
    });
    EXPECT_EQ(CNumberPad::AskDirection(10054, false), 0);
    EXPECT_EQ(g_numberPad.m_result, '8');
    script.OnDialog([](CDialogScript& d) { d.Click(KeyId(5)); });
    EXPECT_EQ(CNumberPad::AskDirection(10054, true), 0);
    EXPECT_EQ(g_numberPad.m_result, '5');
}

// Checks the mode table on the live buttons: a key that gives no answer is disabled and also has
// no bitmap, so the two states must change together.
TEST(CNumberPadTest, OnlyKeysThatAnswerArePicturedAndPressable)
{
    struct Case {
        const char* name;
        UINT command;
        bool extra;
        const char* answering; // keys 1 to 9; 'x' answers
    };
    const Case cases[] = {
        {"line directions without 3-D", 10052, false, "xx.x.x.xx"},
        {"line directions with 3-D", 10052, true, "xx.xxx.xx"},
        {"circle directions without 3-D", 10054, false, "xxxx.xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each row, so the errors checked at the end belong to that row alone.
        CScriptedDriver script;
        script.OnDialog(CNumberPad::IDD, [&](CDialogScript& d) {
            for (int key = 1; key <= 9; ++key) {
                SCOPED_TRACE(key);
                const bool answers = c.answering[key - 1] == 'x';
                auto* button = static_cast<CButton*>(d.Item(KeyId(key)));
                EXPECT_EQ(d.IsEnabled(KeyId(key)), answers);
                EXPECT_EQ(button->GetBitmap() != nullptr, answers);
            }
            // Escape ends the pad without pressing a key, so all nine can be looked at first; the
            // call then returns -1.
            d.PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(CNumberPad::AskDirection(c.command, c.extra), -1);
        EXPECT_TRUE(script.Errors().empty());
    }
}

// With the variant, key 4 gives no answer, so the pad outlives the click and key 6 has to end it.
// The second half makes the same click without the variant and gets '4', which shows that the flag
// makes the difference.
TEST(CNumberPadTest, PlaneVariantRefusesKeyFour)
{
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) {
        d.Click(KeyId(4));
        EXPECT_TRUE(d.IsOpen());
        d.Click(KeyId(6));
    });
    EXPECT_EQ(CNumberPad::AskPlane(true), 0);
    EXPECT_EQ(g_numberPad.m_result, '6');
    script.OnDialog([](CDialogScript& d) { d.Click(KeyId(4)); });
    EXPECT_EQ(CNumberPad::AskPlane(false), 0);
    EXPECT_EQ(g_numberPad.m_result, '4');
}

// A typed digit chooses a key, and the key chooses the answer. '1' reaches a key that gives none
// here, so the pad stays open; '7' reaches key 7, whose answer on this pad is 'E' and not '7'.
TEST(CNumberPadTest, TypingADigitPressesItsKey)
{
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) {
        d.TypeChar(d.FocusId(), '1');
        EXPECT_TRUE(d.IsOpen()) << "key 1 gives no choice";
        d.TypeChar(d.FocusId(), '7');
    });
    EXPECT_EQ(CNumberPad::AskChoice(false), 0);
    EXPECT_EQ(g_numberPad.m_result, 'E');
}

TEST(CNumberPadTest, BlankPressesTheKeyWithTheFocus)
{
    CScriptedDriver script;
    // The blank goes straight to key 2 and not to whichever key has the focus at the start, so the
    // answer '2' can come only from the key that received it.
    script.OnDialog([](CDialogScript& d) { d.TypeChar(KeyId(2), ' '); });
    EXPECT_EQ(CNumberPad::AskChoice(false), 0);
    EXPECT_EQ(g_numberPad.m_result, '2');
}

TEST(CNumberPadTest, EnterBeepsAndKeepsThePadOpen)
{
    CScriptedDriver script;
    // The driver is captured because the beeps are counted while the pad is still open. Key 2 is
    // clicked afterwards since Enter gave no answer and the modal call still waits.
    script.OnDialog([&](CDialogScript& d) {
        d.PressKey(VK_RETURN);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(script.Beeps(), 1);
        d.Click(KeyId(2));
    });
    EXPECT_EQ(CNumberPad::AskChoice(false), 0);
}

// CancelPick returns 0 when it ended the pad or when none is open, and -1 when the open pad
// refuses. A pad ended this way makes the asking call return -2, which callers can tell from the
// -1 of Escape.
TEST(CNumberPadTest, AProbeHitEndsADirectionPadButNotAChoicePad)
{
    CScriptedDriver script;
    script.OnDialog([](CDialogScript&) { EXPECT_EQ(CNumberPad::CancelPick(), 0); });
    EXPECT_EQ(CNumberPad::AskDirection(10052, false), -2);

    script.OnDialog([](CDialogScript&) { EXPECT_EQ(CNumberPad::CancelPick(), 0); });
    EXPECT_EQ(CNumberPad::AskPlane(false), -2);

    script.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(CNumberPad::CancelPick(), -1);
        EXPECT_TRUE(d.IsOpen());
        // The refusal leaves the choice pad running, so it still takes a normal answer.
        d.Click(KeyId(4));
    });
    EXPECT_EQ(CNumberPad::AskChoice(false), 0);
    EXPECT_EQ(g_numberPad.m_result, '4');
    EXPECT_EQ(CNumberPad::CancelPick(), 0) << "no pad open";
    EXPECT_TRUE(script.Errors().empty());
}

// With the option on, both calls return -2, the same value as after a probe hit, but here m_result
// is set to 'E' as well. No dialog script is given, because no pad should open.
TEST(CNumberPadTest, KeyboardEntryOptionAnswersWithoutThePad)
{
    KeyboardEntry option(true);
    CScriptedDriver script;
    g_numberPad.m_result = 0;
    EXPECT_EQ(CNumberPad::AskPlane(false), -2);
    EXPECT_EQ(g_numberPad.m_result, 'E');
    // Cleared again, so the 'E' checked next must come from AskDirection and not be left from
    // AskPlane.
    g_numberPad.m_result = 0;
    EXPECT_EQ(CNumberPad::AskDirection(10054, true), -2);
    EXPECT_EQ(g_numberPad.m_result, 'E');
    EXPECT_TRUE(script.Errors().empty()) << "no pad was shown";
}

// One pad object serves all questions, so a question asked from inside another is refused with -1
// before it can touch the mode. The outer pad still reports 132, where a nested
// AskDirection(10054) would have made it 213, and it still takes its own answer.
TEST(CNumberPadTest, AskingWhileThePadIsOpenChangesNothing)
{
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(CNumberPad::AskChoice(true), -1);
        EXPECT_EQ(CNumberPad::AskDirection(10054, true), -1);
        EXPECT_EQ(CNumberPad::AskPlane(true), -1);
        EXPECT_EQ(g_numberPad.GetMode(), 132);
        d.Click(KeyId(2));
    });
    // 10056 opens the line direction pad, mode 132, as 10052 does.
    EXPECT_EQ(CNumberPad::AskDirection(10056, false), 0);
    EXPECT_EQ(g_numberPad.m_result, '2');
}

} // namespace

// Mode kPlane serves two pads, and sizeLabels picks the wording: key 8 reads "OR: outside radius"
// with it and "+Y" for the plane variant without it. On the choice pad the tip begins with the
// answer character, so key 7 begins with "E". A key without an answer has an empty tip.
TEST(CNumberPadTest, KeysTellTheirDirectionOrMethodAsTips)
{
    struct Case { const char* name; int mode; int key; bool variant, sizeLabels; const char* tip; };
    const Case cases[] = {
        {"line pad -Y", CNumberPad::kLineDirection, 1, false, false, "Probe toward -Y"},
        {"line pad +Z", CNumberPad::kLineDirection, 8, false, false, "Probe toward +Z"},
        {"line pad key 3 answers nothing", CNumberPad::kLineDirection, 3, false, false, ""},
        {"circle pad inside", CNumberPad::kDirection, 3, false, false, "Inside (IR)"},
        {"size method ID", CNumberPad::kPlane, 2, false, true, "ID: inside diameter"},
        {"size method OR", CNumberPad::kPlane, 8, false, true, "OR: outside radius"},
        {"plane pad -X", CNumberPad::kPlane, 4, false, false, "-X"},
        {"plane variant +Y", CNumberPad::kPlane, 8, true, false, "+Y"},
        {"choice pad XY plane", CNumberPad::kChoice, 2, false, false, "2: in the XY plane (seen from above)"},
        {"choice pad YZ plane", CNumberPad::kChoice, 6, false, false, "6: in the YZ plane (seen from the side)"},
        {"choice pad vector point", CNumberPad::kChoice, 7, false, false, "E: a vector point instead"},
        {"choice pad key 5 answers nothing", CNumberPad::kChoice, 5, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CNumberPad::TipOf(c.mode, c.key, c.variant, c.sizeLabels), c.tip);
    }
}

TEST(CNumberPadTest, TheSizeMethodPadShowsTheMethodsWithTips)
{
    CScriptedDriver script;
    std::string tip;
    script.OnDialog([&](CDialogScript& d) {
        // Hover and read before the click, because the click answers and closes the pad together
        // with its tip. The text is kept outside the script to be compared after the call.
        d.Hover(KeyId(6));
        tip = d.ShownToolTip();
        d.Click(KeyId(6));
    });
    EXPECT_EQ(CNumberPad::AskSizeMode(), 0);
    EXPECT_EQ(g_numberPad.m_result, '6');
    EXPECT_EQ(tip, "OD: outside diameter");
    EXPECT_EQ(CNumberPad::SizePictureOf(6), 2109u);
    // 0 stands for no picture: key 5 is not one of the size methods.
    EXPECT_EQ(CNumberPad::SizePictureOf(5), 0u);

    // The plane pad asked for a plane keeps its plane labels.
    script.OnDialog([&](CDialogScript& d) {
        d.Hover(KeyId(4));
        tip = d.ShownToolTip();
        d.Click(KeyId(4));
    });
    // Asked right after the size pad, so labels left over from that question would show here as a
    // method name in place of "-X".
    EXPECT_EQ(CNumberPad::AskPlane(false), 0);
    EXPECT_EQ(tip, "-X");
}

// Opens each pad, takes its texts and measures while the window exists, then compares them once
// the call has returned. The measuring guards the layout: a longer caption or legend line fails
// here and is not quietly cut off on screen.
TEST(CNumberPadTest, ThePadSaysWhatItAsksAndWhatEachKeyAnswers)
{
    struct Case {
        const char* name;
        // A callable, because the questions are different functions with different arguments.
        std::function<int()> ask;
        const char* caption;
        std::vector<std::string> lines; ///< some of the legend's lines
        // Must be a key that answers in that mode; otherwise the click would leave the pad open.
        int answerKey;
    };
    const Case cases[] = {
        {"line direction", [] { return CNumberPad::AskDirection(10052, false); }, "Probing Direction",
         {"Arrows: the way the probe moves, seen from the front.", "8  Probe toward +Z", "9  Probe toward +Y",
          "1  Probe toward -Y"},
         9},
        {"circle direction", [] { return CNumberPad::AskDirection(10054, false); }, "Probing Direction",
         {"7  Outside (OR)", "3  Inside (IR)"}, 3},
        {"size method", [] { return CNumberPad::AskSizeMode(); }, "Size: Diameter or Radius",
         {"2  ID: inside diameter", "8  OR: outside radius"}, 2},
        {"choice", [] { return CNumberPad::AskChoice(true); }, "Plane of the Feature",
         {"2  in the XY plane (seen from above)", "7  a vector point instead"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        std::string caption, legend;
        int captionWidth = 0, padWidth = 0, legendHeight = 0, legendNeeds = 0;
        script.OnDialog(CNumberPad::IDD, [&](CDialogScript& d) {
            caption = d.Window().GetWindowText();
            legend = d.Text(CNumberPad::kLegend);
            CRect window;
            d.Window().GetWindowRect(&window);
            padWidth = window.Width();
            CClientDC dc(&d.Window());
            // Measured in pixels and weighed against the pad's whole width: a caption of 150 needs
            // a pad wider than 150 * 6 / 5 + 100 = 280.
            captionWidth = dc.GetTextExtent(caption).cx;
            CWnd* legendWnd = d.Window().GetDlgItem(static_cast<int>(CNumberPad::kLegend));
            ASSERT_NE(legendWnd, nullptr);
            CRect box;
            legendWnd->GetWindowRect(&box);
            legendHeight = box.Height();
            // Starts with the legend's real width and no height, so the text wraps as it does in
            // the control.
            CRect needed(0, 0, box.Width(), 0);
            CClientDC legendDc(legendWnd);
            // DT_CALCRECT draws nothing and returns the height the wrapped text needs; DT_NOPREFIX
            // counts an '&' as a plain character.
            legendNeeds = legendDc.DrawText(legend, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            d.Click(KeyId(c.answerKey));
        });
        EXPECT_EQ(c.ask(), 0);
        EXPECT_EQ(caption, c.caption);
        // A line passes when a newline or the legend's end follows it, so the beginning of a
        // longer line does not count as a match.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(legend.find(line + "\n") != std::string::npos || legend.ends_with(line))
                << line << " in " << legend;
        // Legend lines start with the digit and two blanks, and key 5 gives no answer in any of
        // the four rows, so "5  " must not occur.
        EXPECT_EQ(legend.find("5  "), std::string::npos) << "a key that answers nothing is not listed";
        // A window manager's bold title and its buttons and icon take about this much more.
        EXPECT_GT(padWidth, captionWidth * 6 / 5 + 100) << "room for the caption beside the title bar's buttons";
        EXPECT_LE(legendNeeds, legendHeight) << "every line of the legend in view";
        EXPECT_TRUE(script.Errors().empty());
    }
}
