/*
 * Turns a part-program password into the text kept in the lock field and checks typed text against
 * it. MakePasswordLock draws a salt, derives a key and encodes both behind a marker byte.
 * PasswordMatchesLock decodes that salt, derives the key again from the typed text and compares
 * the two keys; a lock not in the hashed form is compared as plain text. Encode and Decode must
 * stay mirror images.
 */
#include "model/password_lock.h"

#include "platform/password_hash.h"

#include <cstring>
#include <vector>

namespace {

constexpr char kHashMarker = '\x01';
// The lock text records neither this count nor the key size, so changing either one stops existing
// hashed locks from matching.
constexpr int kIterations = 20000;
constexpr std::size_t kSaltBytes = 6;   // 8 characters
// 80 bits fill 13 characters of 6 bits and leave 2 bits, which need a 14th.
constexpr std::size_t kKeyBytes = 10;   // 14 characters
constexpr std::size_t kSaltChars = 8;
// 1 + 8 + 14 = 23, leaving one byte of the field for the terminator.
constexpr std::size_t kHashedLength = 1 + kSaltChars + 14;
// No "~": a hashed lock must never read as "no password".
constexpr char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string Encode(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    unsigned bits = 0;
    int count = 0;
    for (std::uint8_t b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += kAlphabet[(bits >> count) & 63u];
        }
    }
    // For the key, 2 bits remain here and are padded with four zero bits on the right; the salt's
    // 48 bits leave none.
    if (count > 0)
        text += kAlphabet[(bits << (6 - count)) & 63u];
    return text;
}

bool Decode(std::string_view text, std::size_t byteCount, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const char* at = std::strchr(kAlphabet, c);
        // strchr also finds the alphabet's own terminator, so a zero byte has to be refused
        // separately.
        if (!at || c == '\0')
            return false;
        bits = (bits << 6) | static_cast<unsigned>(at - kAlphabet);
        count += 6;
        if (count >= 8 && bytes.size() < byteCount) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFFu));
        }
    }
    return bytes.size() == byteCount;
}

std::vector<std::uint8_t> Key(std::string_view password, const std::vector<std::uint8_t>& salt)
{
    return DerivePbkdf2Sha256(password, salt, kIterations, kKeyBytes);
}

} // namespace

std::string ReadLockField(const char (&field)[kLockFieldSize])
{
    return std::string(field, strnlen(field, kLockFieldSize));
}

void WriteLockField(char (&field)[kLockFieldSize], std::string_view lock)
{
    std::memset(field, 0, kLockFieldSize);
    std::memcpy(field, lock.data(), std::min(lock.size(), kMaxPasswordLength));
}

bool IsLockUnset(std::string_view lock)
{
    return !lock.empty() && lock.front() == '~';
}

bool IsHashedLock(std::string_view lock)
{
    return lock.size() == kHashedLength && lock.front() == kHashMarker;
}

std::string MakePasswordLock(std::string_view password)
{
    if (password.empty() || password.size() > kMaxPasswordLength)
        return {};
    const std::vector<std::uint8_t> salt = SystemRandomBytes(kSaltBytes);
    return kHashMarker + Encode(salt) + Encode(Key(password, salt));
}

bool PasswordMatchesLock(std::string_view lock, std::string_view typed)
{
    if (IsLockUnset(lock))
        return false;
    if (IsHashedLock(lock)) {
        std::vector<std::uint8_t> salt, stored;
        if (!Decode(lock.substr(1, kSaltChars), kSaltBytes, salt) || !Decode(lock.substr(1 + kSaltChars), kKeyBytes, stored))
            return false;
        return ConstantTimeEqual(Key(typed, salt), stored);
    }
    // An older program's password in the clear: both sides padded to the field.
    std::vector<std::uint8_t> a(kLockFieldSize + 1, 0), b(kLockFieldSize + 1, 0);
    // Keeps the copies inside the buffers. A length of 24 is allowed because ReadLockField can
    // return a field that has no terminator.
    if (lock.size() > kLockFieldSize || typed.size() > kLockFieldSize)
        return false;
    std::memcpy(a.data(), lock.data(), lock.size());
    std::memcpy(b.data(), typed.data(), typed.size());
    // The extra last byte holds the length, so texts that differ only in trailing zero bytes do
    // not become equal through padding.
    a[kLockFieldSize] = static_cast<std::uint8_t>(lock.size());
    b[kLockFieldSize] = static_cast<std::uint8_t>(typed.size());
    return ConstantTimeEqual(a, b);
}
