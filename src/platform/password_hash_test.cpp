// PBKDF2-HMAC-SHA-256 against published vectors, random bytes, and the comparison.
#include "platform/password_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    // Two digits and the terminating NUL that snprintf writes.
    char two[3];
    for (std::uint8_t b : bytes) {
        // The width of two keeps leading zeros: 0x0b becomes "0b". Without it the text would be
        // shorter than the published keys and digits would run together.
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

std::vector<std::uint8_t> BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(PasswordHashTest, DerivesThePublishedKeys)
{
    struct Case { const char* name; const char* password; const char* salt; int iterations; std::size_t length; const char* key; };
    // The last case asks for 40 bytes, more than one 32-byte SHA-256 result, so it also covers the
    // block counter and the cut in the second block. Its expected text has 80 digits, two for each
    // byte.
    const Case cases[] = {
        {"one iteration", "password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"two iterations", "password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"two blocks, long salt", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing as hex text makes a failure print both keys in readable form.
        EXPECT_EQ(Hex(DerivePbkdf2Sha256(c.password, BytesOf(c.salt), c.iterations, c.length)), c.key);
    }
}

TEST(PasswordHashTest, KeyDependsOnPasswordAndSalt)
{
    const auto salt = BytesOf("pepper");
    const auto key = DerivePbkdf2Sha256("secret", salt, 10, 16);
    // Only the case of one letter differs, in the password here and in the salt on the next line.
    EXPECT_NE(key, DerivePbkdf2Sha256("Secret", salt, 10, 16));
    EXPECT_NE(key, DerivePbkdf2Sha256("secret", BytesOf("Pepper"), 10, 16));
    // The same input must give the same key again; otherwise the two inequalities above would
    // prove nothing.
    EXPECT_EQ(key, DerivePbkdf2Sha256("secret", salt, 10, 16));
}

TEST(PasswordHashTest, RandomBytesDiffer)
{
    const auto a = SystemRandomBytes(16);
    const auto b = SystemRandomBytes(16);
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b) << "two draws of 128 bits agree only by a fault of the source";
}

TEST(PasswordHashTest, ComparesLengthAndEveryByte)
{
    EXPECT_TRUE(ConstantTimeEqual(BytesOf("abc"), BytesOf("abc")));
    // The difference is in the last byte, so a comparison that stopped early would miss it.
    EXPECT_FALSE(ConstantTimeEqual(BytesOf("abc"), BytesOf("abd")));
    // "ab" is a prefix of "abc": the bytes they share are equal, and only the length tells them
    // apart.
    EXPECT_FALSE(ConstantTimeEqual(BytesOf("abc"), BytesOf("ab")));
    // Two empty values have no differing byte and count as equal.
    EXPECT_TRUE(ConstantTimeEqual(BytesOf(""), BytesOf("")));
}

} // namespace
