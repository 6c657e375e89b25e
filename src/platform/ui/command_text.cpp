/*
 * Builds the texts shown for a command from the string table, its menu caption and its
 * accelerator. CommandStatusText asks the registered reason sources first and falls back to
 * CommandPrompt, while CommandTip prefers the part of the table text after the line break; both
 * end at PlainCaption when the table offers nothing suitable. The sources sit in one list shared
 * by the whole program, and AcceleratorText works apart from it, on the key entry alone.
 */
#include "platform/ui/command_text.h"

#include "platform/string_table.h"
#include "platform/text.h"

#include <utility>
#include <vector>

// "Save && Exit\tCtrl+Q" is cut at the tab, then the doubled mark yields one "&", giving "Save &
// Exit". A single mark is dropped.
std::string PlainCaption(const std::string& caption)
{
    std::string text = caption.substr(0, caption.find('\t'));
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        // Looks at the output, not the input, so blanks on both sides of a dropped mark also
        // merge: "A & B" becomes "A B". Leading blanks vanish because the output is still empty.
        if (text[i] == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += text[i];
    }
    // Strips any run of trailing dots and blanks, so a single final period goes too.
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

std::string CommandPrompt(UINT id, const std::string& caption)
{
    const std::string text = LoadString(id);
    if (!text.empty())
        return text.substr(0, text.find('\n'));
    return PlainCaption(caption);
}

namespace {

std::vector<std::pair<const void*, DisabledReasonSource>>& ReasonSources()
{
    // Created on first use, so a source can be registered even while other static objects are
    // being built.
    static std::vector<std::pair<const void*, DisabledReasonSource>> sources;
    return sources;
}

} // namespace

void AddDisabledReasonSource(const void* owner, DisabledReasonSource source)
{
    // Each owner has one source at most. Registering again replaces it and moves it to the end of
    // the order in which sources are asked. The pointer is only compared, never followed.
    RemoveDisabledReasonSource(owner);
    ReasonSources().emplace_back(owner, std::move(source));
}

void RemoveDisabledReasonSource(const void* owner)
{
    auto& sources = ReasonSources();
    std::erase_if(sources, [owner](const auto& s) { return s.first == owner; });
}

std::string CommandStatusText(UINT id, const std::string& caption)
{
    // The loop runs over the live list, so a source must not add or remove sources while it is
    // being asked. An empty function counts as having no reason.
    for (const auto& [owner, source] : ReasonSources())
        if (std::string reason = source ? source(id) : std::string(); !reason.empty())
            return reason;
    return CommandPrompt(id, caption);
}

std::string CommandTip(UINT id, const std::string& caption)
{
    const std::string text = LoadString(id);
    // A line break with nothing after it does not count as a tip; the caption is used then.
    if (const size_t lineBreak = text.find('\n'); lineBreak != std::string::npos && lineBreak + 1 < text.size())
        return text.substr(lineBreak + 1);
    const std::string plain = PlainCaption(caption);
    return plain.empty() ? text.substr(0, text.find('\n')) : plain;
}

namespace {

std::string KeyName(WORD vk)
{
    // The virtual-key codes of digits and letters equal their ASCII characters, so the code can be
    // shown directly.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return "F" + std::to_string(vk - VK_F1 + 1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return "Num " + std::to_string(vk - VK_NUMPAD0);
    switch (vk) {
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_TAB: return "Tab";
    case VK_BACK: return "Backspace";
    case VK_SPACE: return "Space";
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    case VK_HOME: return "Home";
    case VK_END: return "End";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    case VK_MULTIPLY: return "Num *";
    case VK_ADD: return "Num +";
    case VK_SUBTRACT: return "Num -";
    case VK_DIVIDE: return "Num /";
    default: return Format("Key %u", static_cast<unsigned>(vk));
    }
}

} // namespace

std::string AcceleratorText(const ACCEL& accel)
{
    // A character entry stands for the typed character, so its case decides about Shift: 'b' gives
    // "B" and 'O' gives "Shift+O". Of the modifier flags only FALT is read here.
    if (!(accel.fVirt & FVIRTKEY)) {
        const char c = static_cast<char>(accel.key);
        std::string text = (accel.fVirt & FALT) ? "Alt+" : "";
        if (c >= 'A' && c <= 'Z')
            return text + "Shift+" + c;
        if (c >= 'a' && c <= 'z')
            return text + static_cast<char>(c - 'a' + 'A');
        if (c == ' ')
            return text + "Space";
        return text + c;
    }
    std::string text;
    if (accel.fVirt & FCONTROL)
        text += "Ctrl+";
    if (accel.fVirt & FALT)
        text += "Alt+";
    if (accel.fVirt & FSHIFT)
        text += "Shift+";
    return text + KeyName(accel.key);
}

std::string AcceleratorTextFor(HACCEL table, UINT id)
{
    // The first call, without a buffer, only returns the number of entries; the second fills a
    // vector of that size.
    const int count = CopyAcceleratorTable(table, nullptr, 0);
    if (count <= 0)
        return {};
    std::vector<ACCEL> keys(static_cast<size_t>(count));
    CopyAcceleratorTable(table, keys.data(), count);
    for (const ACCEL& a : keys) {
        if (a.cmd == id)
            return AcceleratorText(a);
    }
    return {};
}
