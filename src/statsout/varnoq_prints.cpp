/*
 * Computes 64-bit prints of headers and measurements and collects them while an archive is read.
 * Texts and header settings go through a byte-by-byte hash, while measurements use a few wide
 * multiplications over their fields and ready-made text prints. A collector registers itself for
 * its thread; Header then sets the seed for the measurements that follow it.
 */
#include "statsout/varnoq_prints.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"

#include <cstring>

namespace {

// FNV-1a, a byte a step.
class TextFingerprint {
public:
    // The kind goes in first, so one name hashed as 'H' and as 'M' gives two different prints.
    explicit TextFingerprint(char kind) { Add(&kind, 1); }
    TextFingerprint& Add(const void* data, std::size_t n)
    {
        // Unsigned bytes keep characters above 127 from being sign-extended into the upper bits of
        // the hash.
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    [[nodiscard]] std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

// The 128-bit product of two words folded to 64 bits: each bit of either word reaches
// most bits of the result in one multiplication.
std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b)
{
    // One factor is widened before multiplying, or the upper half would be lost. For 2^63 and 4
    // the product is 2^65: low half 0, high half 2, result 2. A zero factor always gives 0, which
    // is why callers first XOR their fields with constants.
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Takes the exact bit pattern, so 0.0 and -0.0 give different prints although they compare equal.
std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

thread_local VarnoqReadPrints* t_readPrints = nullptr;

} // namespace

std::uint64_t VarnoqTextPrint(char kind, const std::string& text)
{
    const std::uint64_t n = text.size();
    return TextFingerprint(kind).Add(&n, sizeof n).Add(text.data(), text.size()).Value();
}

// The fields in pairs, each pair mixed on its own with constants of its place, then joined:
// the pairs do not wait for each other, and a text's characters were hashed when the text
// was made.
std::uint64_t VarnoqMeasurementPrint(std::uint64_t headerSeed, const CVarnoqData& d)
{
    // Status fills the low 32 bits and the not-included number the high ones. Going through
    // uint32_t first stops a negative status from spreading ones over the upper half.
    const std::uint64_t stamp = static_cast<std::uint32_t>(d.m_timeStamp.m_status) |
                                static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.m_notIncluded)) << 32;
    const std::uint64_t a =
        FoldedProduct(BitsOf(d.m_value) ^ 0xA0761D6478BD642Full, BitsOf(d.m_timeStamp.m_dt) ^ 0xE7037ED1A0B428DBull);
    const std::uint64_t b = FoldedProduct(stamp ^ 0x8EBC6AF09C88C6E3ull,
                                          static_cast<std::uint32_t>(d.m_runIndex) ^ 0x589965CC75374CC3ull);
    // The product is the same with its factors swapped, so the two differing constants are what
    // separates a comment "x" with serial "y" from the reverse.
    const std::uint64_t c =
        FoldedProduct(d.m_comment.Print() ^ 0x1D8E4E27C47D124Full, d.m_serialNumber.Print() ^ 0x9E3779B97F4A7C15ull);
    const std::uint64_t e =
        FoldedProduct(d.m_operator.Print() ^ 0xD6E8FEB86659FD93ull, d.m_fixture1.Print() ^ 0xC2B2AE3D27D4EB4Full);
    const std::uint64_t f =
        FoldedProduct(d.m_fixture2.Print() ^ 0x165667B19E3779F9ull, d.m_fixture3.Print() ^ 0x27D4EB2F165667C5ull);
    return FoldedProduct(a ^ c ^ f ^ 0x85EBCA77C2B2AE63ull, b ^ e ^ headerSeed ^ 0xFF51AFD7ED558CCDull);
}

// Measurements of one header that share time stamp and run index get the same identity, whatever
// their values.
std::uint64_t VarnoqMeasurementIdentity(std::uint64_t headerSeed, const CVarnoqData& d)
{
    const std::uint64_t stamp = static_cast<std::uint32_t>(d.m_timeStamp.m_status) |
                                static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.m_runIndex)) << 32;
    return FoldedProduct(BitsOf(d.m_timeStamp.m_dt) ^ headerSeed ^ 0x3C6EF372FE94F82Bull,
                         stamp ^ 0xA54FF53A5F1D36F1ull);
}

std::uint64_t VarnoqHeaderFieldsPrint(const CVarnoqObject& h)
{
    TextFingerprint print('F');
    auto text = [&print](const std::string& t) {
        // The length goes ahead of the characters so that neighbouring texts cannot run together:
        // "ab", "c" and "a", "bc" would otherwise feed the same bytes.
        const std::uint64_t n = t.size();
        print.Add(&n, sizeof n).Add(t.data(), t.size());
    };
    for (const double v : {h.m_nominal, h.m_plusTol, h.m_minusTol, h.m_limit1Upper, h.m_limit1Lower, h.m_manualUcl,
                           h.m_manualLcl, h.m_limit3Upper, h.m_limit3Lower, h.m_created.m_dt, h.m_date1.m_dt,
                           h.m_date2.m_dt, h.m_date3.m_dt}) {
        const std::uint64_t bits = BitsOf(v);
        print.Add(&bits, sizeof bits);
    }
    // The casts give the braced list one element type, as the loop requires, and make each number
    // add four bytes.
    for (const std::int32_t v : {h.m_lookback, h.m_subgroupSize, h.m_featureId, h.m_notCaptured,
                                 static_cast<std::int32_t>(h.m_characteristic),
                                 static_cast<std::int32_t>(h.m_created.m_status),
                                 static_cast<std::int32_t>(h.m_date1.m_status),
                                 static_cast<std::int32_t>(h.m_date2.m_status),
                                 static_cast<std::int32_t>(h.m_date3.m_status)})
        print.Add(&v, sizeof v);
    const std::uint32_t flags = h.m_flags.m_flags;
    print.Add(&flags, sizeof flags);
    text(h.m_textA);
    text(h.m_textB);
    text(h.m_name);
    return print.Value();
}

// Collectors nest: the newest receives the prints, and its destructor puts the former one back.
// They must therefore end in reverse order on the thread that made them, and the vector must
// outlive its collector.
VarnoqReadPrints::VarnoqReadPrints(std::vector<std::uint64_t>& prints) : m_prints(prints), m_outer(t_readPrints)
{
    t_readPrints = this;
}

VarnoqReadPrints::~VarnoqReadPrints()
{
    t_readPrints = m_outer;
}

VarnoqReadPrints* VarnoqReadPrints::Active()
{
    return t_readPrints;
}

void VarnoqReadPrints::Header(const std::string& name)
{
    // The seed stays until the next header. A header followed by three measurements adds 1 + 3 x 2
    // = 7 prints.
    m_seed = VarnoqHeaderSeed(name);
    m_prints.push_back(VarnoqHeaderPrint(name));
}
