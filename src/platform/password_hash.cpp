/*
 * Derives keys from passwords with PBKDF2 over HMAC-SHA-256, draws random bytes and compares byte
 * strings without stopping at the first difference. Qt supplies the hash and the random source. A
 * derivation builds one Hmac from the password and reuses its padded keys for each round, so the
 * password is processed once however many iterations follow. The functions keep no state between
 * calls.
 */
#include "platform/password_hash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr int kBlock = 64; // SHA-256 block size

QByteArray Sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// HMAC (RFC 2104) with the padded keys prepared once.
class Hmac {
public:
    explicit Hmac(std::string_view key)
    {
        QByteArray k(key.data(), static_cast<qsizetype>(key.size()));
        // A key over 64 bytes is replaced by its 32-byte hash; the resize then fills shorter keys
        // with zeros, so the loop below can index 64 bytes in both pads.
        if (k.size() > kBlock)
            k = Sha256(k);
        k.resize(kBlock, '\0');
        m_inner = k;
        m_outer = k;
        for (int i = 0; i < kBlock; ++i) {
            m_inner[i] = static_cast<char>(m_inner[i] ^ 0x36);
            m_outer[i] = static_cast<char>(m_outer[i] ^ 0x5c);
        }
    }
    [[nodiscard]] QByteArray Sign(const QByteArray& message) const { return Sha256(m_outer + Sha256(m_inner + message)); }

private:
    QByteArray m_inner;
    QByteArray m_outer;
};

} // namespace

std::vector<std::uint8_t> DerivePbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                                             int iterations, std::size_t length)
{
    const Hmac prf(password);
    std::vector<std::uint8_t> out;
    out.reserve(length);
    // Blocks count from 1 and give 32 bytes each: a length of 40 takes all of block 1 and the
    // first 8 bytes of block 2. Length 0 runs no block.
    for (std::uint32_t block = 1; out.size() < length; ++block) {
        QByteArray message(reinterpret_cast<const char*>(salt.data()), static_cast<qsizetype>(salt.size()));
        // The block number follows the salt as four bytes, highest first: block 1 adds 00 00 00
        // 01.
        message.append(static_cast<char>(block >> 24)).append(static_cast<char>(block >> 16));
        message.append(static_cast<char>(block >> 8)).append(static_cast<char>(block));
        QByteArray u = prf.Sign(message);
        QByteArray t = u;
        // The Sign call above was the first iteration, so counting starts at 1, and an iteration
        // count of 1 or less adds no further round.
        for (int i = 1; i < iterations; ++i) {
            u = prf.Sign(u);
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        for (qsizetype j = 0; j < t.size() && out.size() < length; ++j)
            out.push_back(static_cast<std::uint8_t>(t[j]));
    }
    return out;
}

std::vector<std::uint8_t> SystemRandomBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    // The upper bound is exclusive, so values run from 0 to 255.
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of all pairs; an early return inside the loop would let the time
    // show where the first difference lies.
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
    return difference == 0;
}
