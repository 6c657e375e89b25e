/*
 * Formats text under the C locale and converts between Windows-1252 and UTF-8. Both conversions
 * share kHigh for the bytes 0x80 to 0x9F: one indexes it, the other searches it. Its entries are
 * all different, so a Windows-1252 text survives the trip to UTF-8 and back.
 */
#include "platform/text.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace {

// The C locale for the length of one conversion on this thread: numbers in files, the
// profile and the program's texts always carry a '.', whatever locale the process has.
class CNumbersHere {
public:
    CNumbersHere() : m_previous(uselocale(CLocale())) {}
    ~CNumbersHere() { uselocale(m_previous); }
    CNumbersHere(const CNumbersHere&) = delete;
    CNumbersHere& operator=(const CNumbersHere&) = delete;

private:
    static locale_t CLocale()
    {
        // Made once and kept for the life of the process. If it cannot be made, numbers follow the
        // process's locale.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c ? c : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous;
};

} // namespace

std::string Format(const char* format, ...)
{
    const CNumbersHere cLocale;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (needed < 0) {
        va_end(copy);
        return out;
    }
    // needed leaves out the closing zero: 255 characters still fit in small, 256 take the second
    // pass.
    if (static_cast<size_t>(needed) < sizeof small) {
        out.assign(small, static_cast<size_t>(needed));
    } else {
        // One byte more for the zero vsnprintf writes, cut off again below.
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, copy);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    return out;
}

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
static constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough, as the callers pass nothing above 0x2122. 0x20AC becomes E2 82 AC.
static void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char b : text) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

// The search turns 0x20AC, at index 0, back into byte 0x80. A code point in 0x80..0x9F passes only
// if kHigh lists it: 0x81 does, 0x80 becomes '?'.
static char FromCodePoint(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // extra is the number of continuation bytes the lead byte announces, and c collects the
        // payload bits. C3 A9 starts with 3 and ends as 0xE9.
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // Checked before any continuation byte is read, so a sequence cut off by the end of the
        // text counts as malformed.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        // Skips only the lead byte, so a good character after it is kept: C3 followed by the
        // letter A gives '?' and then A.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // A well-formed character the page lacks gives one '?' for the whole sequence, even one of
        // four bytes.
        out += FromCodePoint(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
