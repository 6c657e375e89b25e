// The three accelerator tables of the main frame. Letters and signs are character keys
// (the character typed, so "m" and "M" differ); the others are virtual keys with their
// modifiers. Table 257 is table 101 with the measuring keys taken out and the letters of
// the CAD feature commands put in; table 256 keeps the measuring, point, view and display
// keys of 101 and adds the keys of an insertion.
#include "shell/mainframe_resources.h"

#include "platform/ui/win_constants.h"

#include <algorithm>

namespace {

constexpr BYTE kShift = FSHIFT;
constexpr BYTE kCtrl = FCONTROL;
constexpr BYTE kAlt = FALT;

constexpr ACCEL Chr(char c, WORD command)
{
    return ACCEL{0, static_cast<WORD>(static_cast<unsigned char>(c)), command};
}

constexpr ACCEL Vk(WORD key, WORD command, BYTE modifiers = 0)
{
    return ACCEL{static_cast<BYTE>(FVIRTKEY | FNOINVERT | modifiers), key, command};
}

bool SameKey(const ACCEL& a, const ACCEL& b)
{
    return a.key == b.key && (a.fVirt & ~FNOINVERT) == (b.fVirt & ~FNOINVERT);
}

// Table 101, by the area of the command.
const ACCEL kNormal[] = {
    // Files, printing, start-up dialogs.
    Vk('O', 57601, kCtrl), Vk('S', 57603, kCtrl), Vk('S', 57604, kCtrl | kShift), Vk('P', 57607, kCtrl),
    Vk(VK_F4, 57665, kAlt), Chr('[', 2204), Vk('2', 10002, kShift), Vk(VK_F10, 40210),
    // Views, zoom, read-outs, graphic layers.
    Vk('1', 10125, kCtrl), Vk('2', 10126, kCtrl), Vk('3', 202, kCtrl), Vk('4', 204, kCtrl), Vk('5', 205, kCtrl),
    Vk('6', 10127, kCtrl), Vk('7', 10128, kCtrl), Vk('8', 555, kCtrl), Vk('0', 10130, kCtrl),
    Vk(VK_F2, 10136, kAlt), Vk(VK_F3, 10137, kAlt), Vk('D', 10141, kCtrl), Chr('\\', 1000),
    Vk('G', 40223, kCtrl), Vk('G', 40223, kShift),
    // Shell commands, dialogs and external programs.
    Vk('Y', 188, kAlt), Chr('y', 10108), Vk('Y', 10208, kShift), Vk('B', 452, kAlt | kShift),
    Vk(VK_F8, 584, kCtrl | kAlt | kShift), Vk(VK_F8, 586, kAlt), Vk(VK_F8, 589, kCtrl | kShift),
    Vk(VK_F12, 794, kShift), Vk(VK_F12, 1186), Vk(VK_F3, 842, kCtrl), Vk(VK_F9, 10179), Vk(VK_F3, 40039),
    Vk('Y', 40040, kCtrl), Vk('L', 40049, kCtrl), Vk(VK_F4, 40051), Vk('W', 40192, kCtrl),
    Vk('1', 817, kCtrl | kAlt | kShift),
    // Point keys and measure commands.
    Chr('1', 40009), Chr('2', 40011), Chr('3', 40012), Chr('4', 40013), Chr('5', 40014), Chr('6', 40015),
    Chr('7', 40016), Chr('8', 40017), Chr('9', 40018),
    Chr('m', 10052), Vk('M', 10053, kShift), Chr('z', 10054), Vk('Z', 10055, kShift), Chr('b', 10056),
    Vk('B', 10057, kShift), Chr('v', 10058), Vk('V', 10059, kShift), Chr('c', 10060), Vk('C', 10061, kShift),
    Chr('n', 10062), Vk('N', 10063, kShift),
    Chr('.', 342), Chr(',', 436), Chr('<', 441), Vk('Z', 176, kCtrl), Chr('X', 187), Vk('M', 333, kCtrl),
    Chr('?', 567), Chr('/', 568), Vk(VK_INSERT, 538), Vk(VK_F9, 550, kCtrl), Vk(VK_SPACE, 689),
    Vk('1', 10181, kShift), Vk(VK_F2, 10184, kCtrl | kAlt | kShift), Vk(VK_ESCAPE, 10188), Vk(VK_F2, 10189),
    Vk(VK_F2, 40045, kShift), Vk(VK_F5, 40021), Vk('A', 40186, kCtrl), Vk(VK_F9, 5246, kShift), Chr('O', 186),
    // Geometry: typed-in features, alignments, constructions.
    Vk('5', 10090, kAlt), Vk('M', 147, kAlt), Vk('Z', 148, kAlt), Vk('B', 10104, kAlt), Vk('V', 10105, kAlt),
    Vk('C', 10106, kAlt), Vk('N', 10107, kAlt),
    Chr('j', 10041), Chr('k', 10042), Vk('K', 40212, kShift), Vk('K', 10046, kCtrl), Chr('l', 10043),
    Chr(':', 10044), Chr(';', 10045), Chr('"', 10049), Vk('J', 505, kShift), Chr('\'', 10047),
    Vk('L', 197, kShift), Chr('d', 10070), Vk('D', 10070, kShift), Chr('s', 10068), Vk('S', 10069, kShift),
    Chr('f', 10071), Vk('F', 10071, kShift), Chr('a', 10067), Vk('A', 10067, kShift), Chr('+', 40054),
    // Styli.
    Chr('w', 10028), Vk('W', 182, kAlt), Vk('W', 227, kShift), Vk('W', 305, kCtrl | kAlt),
    // Results and report.
    Vk(VK_UP, 40205), Vk(VK_DOWN, 40206), Vk(VK_PRIOR, 40207), Vk(VK_NEXT, 40208), Vk(VK_HOME, 40209, kCtrl),
    Vk(VK_END, 1005, kCtrl), Chr('q', 10146), Vk('E', 10151, kShift), Chr('e', 10152), Vk('E', 10158, kCtrl),
    Vk(VK_F7, 10176), Vk('H', 10176, kCtrl), Vk(VK_F12, 277, kCtrl | kAlt | kShift), Vk('P', 40052, kCtrl | kShift),
    Chr('p', 40052), Chr('}', 1422), Chr(']', 135),
    // Tolerances, vector points, off-line mode.
    Chr('r', 10081), Vk('R', 10083, kShift), Chr('t', 10630), Chr('=', 40227), Chr('_', 10154),
    // Program editing.
    Chr('h', 10080), Vk('H', 40002, kShift), Vk('I', 10119, kShift), Vk('U', 10121, kCtrl),
    Vk('U', 40232, kCtrl | kShift), Vk('I', 10207, kCtrl), Chr('`', 718),
    // Keys whose commands nobody handles: they do nothing.
    Vk('B', 10144, kCtrl), Vk('C', 40034, kAlt | kShift), Vk('J', 191, kAlt), Vk('J', 192, kAlt | kShift),
    Vk('M', 40033, kAlt | kShift), Vk('N', 40032, kAlt | kShift), Vk('P', 40038, kCtrl | kAlt),
    Vk('P', 10651, kShift), Vk('Q', 2172, kCtrl), Vk('Q', 10148, kShift), Vk('Q', 2173, kCtrl | kShift),
    Vk('U', 40044, kShift), Vk('V', 40055, kCtrl), Vk('V', 40031, kAlt | kShift),
    Vk(VK_F11, 40194, kCtrl | kAlt | kShift), Vk(VK_F2, 40191, kCtrl), Vk(VK_F4, 40187, kCtrl),
    Vk(VK_F4, 1937, kCtrl | kShift), Vk('Z', 40030, kAlt | kShift), Chr('i', 10118), Chr('{', 40001),
};

// Keys of 101 that the off-line table leaves out.
const ACCEL kNotOffline[] = {
    Chr('1', 0), Chr('2', 0), Chr('3', 0), Chr('4', 0), Chr('5', 0), Chr('6', 0), Chr('7', 0), Chr('8', 0),
    Chr('9', 0), Chr('<', 0), Chr('?', 0),
    Vk('B', 0, kShift), Vk('C', 0, kShift), Vk('J', 0, kShift), Vk('M', 0, kShift), Vk('N', 0, kShift),
    Vk('V', 0, kShift), Vk('Z', 0, kShift),
    Vk('B', 0, kAlt), Vk('C', 0, kAlt), Vk('J', 0, kAlt), Vk('M', 0, kAlt), Vk('N', 0, kAlt), Vk('V', 0, kAlt),
    Vk('Z', 0, kAlt),
    Vk('C', 0, kAlt | kShift), Vk('J', 0, kAlt | kShift), Vk('M', 0, kAlt | kShift), Vk('N', 0, kAlt | kShift),
    Vk('V', 0, kAlt | kShift), Vk('Z', 0, kAlt | kShift),
    Vk(VK_F9, 0, kCtrl), Vk('M', 0, kCtrl), Vk('V', 0, kCtrl), Vk('Z', 0, kCtrl), Vk(VK_INSERT, 0),
};

// Off-line, these letters create features from the selected CAD entity.
const ACCEL kOfflineLetters[] = {
    Chr('b', 915), Chr('c', 916), Chr('n', 917), Chr('v', 918), Chr('m', 953), Chr('z', 954),
    Chr('j', 920), Chr('k', 921), Chr('l', 922),
};

// Commands of 101 whose keys the reduced table keeps.
const WORD kReducedCommands[] = {
    40009, 40011, 40012, 40013, 40014, 40015, 40016, 40017, 40018, 10052, 10053, 10054, 10055, 10056, 10057,
    10058, 10059, 10060, 10061, 10062, 10063, 342,   436,   441,   176,   187,   333,   567,   568,   538,
    550,   689,   10181, 817,   40021, 10189, 40045, 10188, 40227, 10090, 147,   148,   10104, 10105, 10106,
    10107, 10125, 10126, 202,   204,   205,   10127, 10128, 555,   10130, 10136, 10137, 1000,  10141, 40205,
    40206, 40207, 40208, 40209, 1005,  10176, 10151, 10152, 10158, 40051, 10179,
};

// What an insertion adds.
const ACCEL kInsertionKeys[] = {
    Vk('5', 40035, kAlt | kShift), Vk('B', 40036, kAlt | kShift), Vk('T', 149, kShift),
    Vk('U', 40043), Vk(VK_F10, 57600), Chr('p', 10650),
};

std::vector<ACCEL> OfflineKeys()
{
    std::vector<ACCEL> keys;
    for (const ACCEL& a : kNormal) {
        const auto left = [&](const ACCEL& b) { return SameKey(a, b); };
        if (std::any_of(std::begin(kNotOffline), std::end(kNotOffline), left))
            continue;
        const auto* swap = std::find_if(std::begin(kOfflineLetters), std::end(kOfflineLetters), left);
        keys.push_back(swap != std::end(kOfflineLetters) ? *swap : a);
    }
    return keys;
}

std::vector<ACCEL> ReducedKeys()
{
    std::vector<ACCEL> keys;
    for (const ACCEL& a : kNormal)
        if (std::find(std::begin(kReducedCommands), std::end(kReducedCommands), a.cmd) != std::end(kReducedCommands))
            keys.push_back(a);
    keys.insert(keys.end(), std::begin(kInsertionKeys), std::end(kInsertionKeys));
    return keys;
}

} // namespace

std::vector<ACCEL> MainFrameAccelerators(UINT tableId)
{
    switch (tableId) {
    case FrameResource::kNormalKeys: return {std::begin(kNormal), std::end(kNormal)};
    case FrameResource::kReducedKeys: return ReducedKeys();
    case FrameResource::kOfflineKeys: return OfflineKeys();
    default: return {};
    }
}
