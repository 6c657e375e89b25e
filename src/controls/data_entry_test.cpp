// The value entry dialog through the scripted driver, with the cases of its contract.
#include "controls/data_entry.h"

#include "platform/file_io.h"
#include "platform/string_table.h"
#include "platform/ui/edit.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kMessage = 1570; // any string will do as the configured message
constexpr int kPrompt = 1571;
const std::string kRangeMessage = "Enter a value between the valid ranges listed.";
const std::string kOddMessage = "The entry required must be an odd integer (3,7,etc.)";

// Types the text, presses OK and reports what the operator then sees.
struct Outcome {
    int answer;
    bool openAfterOk;
    std::string messageLine;
};

// The script is registered first because DoModal does not return until the dialog closes. An
// accepted entry closes it with IDOK; a refused one leaves it open, and the helper then cancels,
// so IDCANCEL as the answer stands for a refusal.
Outcome Enter(CDataEntry& entry, const std::string& typed)
{
    CScriptedDriver script;
    Outcome out{0, false, {}};
    script.OnDialog(CDataEntry::IDD, [&](CDialogScript& d) {
        d.Type(CDataEntry::kEntry, typed);
        d.Click(IDOK);
        // Both observations are taken before the Cancel click below, which would close the dialog
        // and lose them.
        out.openAfterOk = d.IsOpen();
        out.messageLine = d.Text(CDataEntry::kMessage);
        if (out.openAfterOk)
            d.Click(IDCANCEL);
    });
    out.answer = entry.DoModal();
    EXPECT_TRUE(script.Errors().empty());
    return out;
}

TEST(CDataEntryTest, ShowsTheRangeAndValueWithTheDecimals)
{
    CScriptedDriver script;
    CDataEntry entry;
    // Two decimals make the limits and value appear as 1.00, 10.00 and 5.00, though they are
    // passed as whole numbers.
    entry.Setup(1, 5, 10, 2, kMessage, kPrompt, false);
    script.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "Enter Values");
        EXPECT_EQ(d.Text(CDataEntry::kMinimum), "1.00");
        EXPECT_EQ(d.Text(CDataEntry::kMaximum), "10.00");
        EXPECT_EQ(d.Text(CDataEntry::kEntry), "5.00");
        EXPECT_EQ(d.Text(CDataEntry::kMessage), LoadString(kMessage));
        EXPECT_EQ(d.Text(CDataEntry::kPrompt), LoadString(kPrompt));
        EXPECT_EQ(d.FocusId(), CDataEntry::kEntry);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(entry.DoModal(), IDCANCEL);
}

TEST(CDataEntryTest, AcceptsTheLimitsAndRefusesJustOutside)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The range is 1 to 10. Both limits count as inside, and 10.0001 and 0.9999 miss them by one
    // unit of the fourth decimal.
    const Case cases[] = {{"10", true}, {"1", true}, {"10.0001", false}, {"0.9999", false}, {"-5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CDataEntry entry;
        entry.Setup(1, 5, 10, 4, kMessage, kPrompt, false);
        const Outcome out = Enter(entry, c.typed);
        EXPECT_EQ(out.answer, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(out.openAfterOk, !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(out.messageLine, kRangeMessage);
        }
    }
}

TEST(CDataEntryTest, OddIntegerModeWantsOddIntegersInRange)
{
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        double value;
        std::string message;
    };
    // The range is 3 to 9. An entry of 1 is odd and fails on range alone, while 12 fails both
    // tests and shows the odd message because that test runs last. Text that is no number skips
    // the odd test and gets the range message.
    const Case cases[] = {
        {"odd in range", "5", true, 5.0, ""},
        {"even", "6", false, 0, kOddMessage},
        {"decimals are cut off", "5.9", true, 5.0, ""},
        {"odd below range", "1", false, 0, kRangeMessage},
        {"even and out of range shows the second message", "12", false, 0, kOddMessage},
        {"letters are no number", "abc", false, 0, kRangeMessage},
        {"a decimal comma is no number", "5,9", false, 0, kRangeMessage},
        {"trailing text is no number", "5x", false, 0, kRangeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataEntry entry;
        entry.Setup(3, 3, 9, 0, kMessage, kPrompt, true);
        const Outcome out = Enter(entry, c.typed);
        EXPECT_EQ(out.answer, c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(entry.m_value, c.value);
            // In this mode the value is already whole, so its floor equals the value itself.
            EXPECT_EQ(entry.m_result, static_cast<int>(c.value));
        } else {
            EXPECT_EQ(out.messageLine, c.message);
        }
    }
}

TEST(CDataEntryTest, NegativeOddNumbersPassTheOddTest)
{
    CDataEntry entry;
    // The remainder of -3 by 2 is -1, so a parity test that looked for 1 would refuse this entry.
    entry.Setup(-9, -3, 9, 0, kMessage, kPrompt, true);
    EXPECT_EQ(Enter(entry, "-3").answer, IDOK);
    EXPECT_EQ(entry.m_result, -3);
}

// Only a text that is one number as a whole is read: a comma, a trailing letter or letters
// alone would otherwise be read as another value (0,002 as 0) and accepted in range.
TEST(CDataEntryTest, TextThatIsNotAWholeNumberIsRefused)
{
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        double value;
    };
    // The range of -1 to 1 contains 0, so text misread as 0 would be accepted and fail the case.
    // Blanks around a number are allowed, but blanks alone are not a number.
    const Case cases[] = {
        {"decimal comma", "0,002", false, 0},
        {"trailing letter", "1.5x", false, 0},
        {"letters", "abc", false, 0},
        {"empty", "", false, 0},
        {"blank", "  ", false, 0},
        {"two points", "0.1.2", false, 0},
        {"blanks around a number", " 0.002 ", true, 0.002},
        {"exponent", "2e-3", true, 0.002},
        {"signed", "-0.5", true, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataEntry entry;
        entry.Setup(-1, 0.5, 1, 4, kMessage, kPrompt, false);
        const Outcome out = Enter(entry, c.typed);
        EXPECT_EQ(out.answer, c.accepted ? IDOK : IDCANCEL);
        if (c.accepted)
            EXPECT_DOUBLE_EQ(entry.m_value, c.value);
        else
            EXPECT_EQ(out.messageLine, kRangeMessage);
    }
}

TEST(CDataEntryTest, ResultIsTheFloorOfTheValue)
{
    struct Case {
        const char* typed;
        double value;
        int result;
    };
    // The negative cases tell floor from truncation: -2.5 gives -3 and not -2, and -0.25 gives -1
    // and not 0.
    const Case cases[] = {{"2.5", 2.5, 2}, {"-2.5", -2.5, -3}, {"7", 7.0, 7}, {"-0.25", -0.25, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CDataEntry entry;
        entry.Setup(-10, 0, 10, 4, kMessage, kPrompt, false);
        EXPECT_EQ(Enter(entry, c.typed).answer, IDOK);
        EXPECT_DOUBLE_EQ(entry.m_value, c.value);
        EXPECT_EQ(entry.m_result, c.result);
    }
}

TEST(CDataEntryTest, NotANumberTextIsOutOfEveryRange)
{
    // Comparisons with NaN are false, so neither limit would stop "nan"; it has to be refused as
    // text that is not a finite number.
    for (const char* typed : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(typed);
        CDataEntry entry;
        // Limits this wide leave hardly any finite entry outside, which puts the weight on how the
        // text itself is read.
        entry.Setup(-1e300, 0, 1e300, 4, kMessage, kPrompt, false);
        const Outcome out = Enter(entry, typed);
        EXPECT_EQ(out.answer, IDCANCEL);
        EXPECT_EQ(out.messageLine, kRangeMessage);
    }
}

TEST(CDataEntryTest, ErrorSelectsTheEntryAndTypingBringsTheMessageBack)
{
    CScriptedDriver script;
    CDataEntry entry;
    entry.Setup(1, 5, 10, 4, kMessage, kPrompt, false);
    script.OnDialog([](CDialogScript& d) {
        d.Type(CDataEntry::kEntry, "10.0001");
        d.Click(IDOK);
        EXPECT_EQ(d.Text(CDataEntry::kMessage), kRangeMessage);
        EXPECT_EQ(d.FocusId(), CDataEntry::kEntry);
        int start = -1, end = -1;
        // The refused text "10.0001" has seven characters, so a full selection runs from 0 to 7.
        static_cast<CEdit*>(d.Item(CDataEntry::kEntry))->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 7);
        // The key replaces the selected text, leaving "9", and the change notification puts the
        // configured message back in place of the error.
        d.TypeChar(CDataEntry::kEntry, '9');
        EXPECT_EQ(d.Text(CDataEntry::kEntry), "9");
        EXPECT_EQ(d.Text(CDataEntry::kMessage), LoadString(kMessage));
        d.Click(IDOK);
    });
    EXPECT_EQ(entry.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(entry.m_value, 9.0);
    EXPECT_EQ(entry.m_result, 9);
}

TEST(CDataEntryTest, CancelChangesNothing)
{
    CScriptedDriver script;
    CDataEntry entry;
    entry.Setup(1, 5, 10, 4, kMessage, kPrompt, false);
    // A marker that Setup does not touch: it survives only if cancelling writes no result.
    entry.m_result = 42;
    script.OnDialog([](CDialogScript& d) {
        d.Type(CDataEntry::kEntry, "7");
        // Escape acts as Cancel in a dialog, so the typed 7 is discarded and m_value keeps the 5
        // given to Setup.
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(entry.DoModal(), IDCANCEL);
    EXPECT_DOUBLE_EQ(entry.m_value, 5.0);
    EXPECT_EQ(entry.m_result, 42);
}

TEST(CDataEntryTest, APresetMessageTextIsKept)
{
    CScriptedDriver script;
    CDataEntry entry;
    entry.Setup(1, 5, 10, 4, kMessage, kPrompt, false);
    entry.m_messageText = "Hits per circle";
    // Without this flag OnInitDialog would load the string for the message id over the preset
    // text.
    entry.m_messageTextSet = true;
    script.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(d.Text(CDataEntry::kMessage), "Hits per circle");
        d.Click(IDCANCEL);
    });
    entry.DoModal();
}

TEST(CDataEntryTest, EveryLineOfALongMessageShows)
{
    // The cone's four- and five-line messages showed two lines: their "Example:" never.
    struct Case { const char* name; int messageId; };
    // Two messages of several lines and one short one go through the same layout, so the message
    // control has to fit its height to the text.
    const Case cases[] = {{"cone offset", 213}, {"cone diameter", 214}, {"one line", kMessage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CDataEntry entry;
        entry.Setup(0, 0, 100, 4, c.messageId, 126, false);
        script.OnDialog([&](CDialogScript& d) {
            EXPECT_EQ(d.Text(CDataEntry::kMessage), LoadString(static_cast<unsigned>(c.messageId)));
            EXPECT_TRUE(d.ShowsWholeText(CDataEntry::kMessage));
            EXPECT_TRUE(d.ShowsWholeText(CDataEntry::kPrompt));
            // The message id in the name gives each case its own image instead of overwriting the
            // one before.
            d.SaveImage(testsupport::OutputDir() + "/data_entry_" + std::to_string(c.messageId) + ".png");
            // The range message in its place fits too.
            d.Type(CDataEntry::kEntry, "300");
            // 300 lies above the maximum of 100, so OK is refused and the range message takes the
            // place of the configured one.
            d.Click(IDOK);
            EXPECT_EQ(d.Text(CDataEntry::kMessage), kRangeMessage);
            EXPECT_TRUE(d.ShowsWholeText(CDataEntry::kMessage));
            d.Click(IDCANCEL);
        });
        entry.DoModal();
        // Checked after DoModal has returned, when the whole script has run.
        EXPECT_TRUE(script.Errors().empty());
    }
}

// PNG: the signature, then the IHDR chunk with width and height as big-endian 32-bit words.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::vector<std::uint8_t>& png)
{
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
    // and the height (4). Testing the size first keeps the later reads within the buffer, and data
    // that does not match gives 0 by 0.
    if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin())
        || std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return {0, 0};
    auto be32 = [&](size_t at) {
        // Each byte is widened before its shift, so the top byte cannot run into the sign bit of
        // an int. The bytes 00 00 01 2C give 256 + 44 = 300.
        return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) | (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    };
    // The type ends at offset 16, so the width starts there and the height follows four bytes
    // later.
    return {be32(16), be32(20)};
}

TEST(CDataEntryTest, ScreenshotIsWrittenAtTheDialogsSize)
{
    const std::string path = testsupport::OutputDir() + "/data_entry.png";
    // Removes an image left by an earlier run, so a failed save cannot pass on the old file.
    std::filesystem::remove(path);
    CScriptedDriver script;
    CDataEntry entry;
    entry.Setup(0.5, 12.25, 25.4, 3, kMessage, kPrompt, false);
    // Declared outside the script because it is compared with the image after the dialog has
    // closed.
    CRect rect;
    script.OnDialog([&](CDialogScript& d) {
        // 30 is above the maximum of 25.4, so OK leaves the dialog open for the picture.
        d.Type(CDataEntry::kEntry, "30");
        d.Click(IDOK); // the red-free message line shows the range message
        // Measured while the window still exists; the Cancel click below closes it.
        d.Window().GetWindowRect(&rect);
        EXPECT_TRUE(d.SaveImage(path));
        d.Click(IDCANCEL);
    });
    entry.DoModal();
    const std::vector<std::uint8_t> png = ReadFileBytes(path);
    EXPECT_GT(png.size(), 1000u);
    const auto [width, height] = PngSize(png);
    // The image must match the window rectangle pixel for pixel, and the 0 by 0 of an unrecognised
    // file would fail here.
    EXPECT_EQ(static_cast<int>(width), rect.Width());
    EXPECT_EQ(static_cast<int>(height), rect.Height());
}

} // namespace
