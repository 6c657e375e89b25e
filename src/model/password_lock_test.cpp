// The part-program lock field: hashed passwords, older clear-text locks, the unset mark.
#include "model/password_lock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lock must satisfy several rules at once: recognised as hashed, short enough to leave room
// for the terminator, and free of "~" anywhere.
TEST(PasswordLockTest, HashedLockFitsTheFieldAndHidesThePassword)
{
    const std::string lock = MakePasswordLock("Open Sesame");
    EXPECT_TRUE(IsHashedLock(lock));
    EXPECT_FALSE(IsLockUnset(lock));
    EXPECT_LE(lock.size(), kMaxPasswordLength);
    EXPECT_EQ(lock.find("Open Sesame"), std::string::npos);
    EXPECT_EQ(lock.find('~'), std::string::npos) << "a set password never reads as none";
    EXPECT_NE(lock, MakePasswordLock("Open Sesame")) << "each lock has its own salt";
}

// The clear-text cases one character longer and shorter show that a shared beginning is not
// enough. An empty lock is not an unset one: it matches empty text, while "~" matches nothing, not
// even itself. The damaged hash uses "!", which is outside the encoding alphabet.
TEST(PasswordLockTest, MatchesOnlyThePasswordItHolds)
{
    struct Case { const char* name; std::string lock; const char* typed; bool matches; };
    const std::string hashed = MakePasswordLock("Qc-7 gauge");
    const Case cases[] = {
        {"hashed, right", hashed, "Qc-7 gauge", true},
        {"hashed, case differs", hashed, "qc-7 gauge", false},
        {"hashed, prefix", hashed, "Qc-7", false},
        {"hashed, empty", hashed, "", false},
        {"older clear text, right", "Qc-7 gauge", "Qc-7 gauge", true},
        {"older clear text, longer", "Qc-7 gauge", "Qc-7 gauge!", false},
        {"older clear text, shorter", "Qc-7 gauge", "Qc-7 gaug", false},
        {"empty lock, empty typed", "", "", true},
        {"empty lock, something typed", "", "x", false},
        {"unset lock", "~", "~", false},
        {"damaged hash", std::string("\x01") + "!!!!!!!!!!!!!!!!!!!!!!", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PasswordMatchesLock(c.lock, c.typed), c.matches);
    }
}

// Checks both sides of the limit: 24 characters are refused, 23 are accepted. The hashed form has
// the same length whatever the password's length.
TEST(PasswordLockTest, EmptyOrOverlongPasswordsMakeNoHash)
{
    EXPECT_EQ(MakePasswordLock(""), "");
    EXPECT_EQ(MakePasswordLock(std::string(kMaxPasswordLength + 1, 'a')), "");
    EXPECT_TRUE(IsHashedLock(MakePasswordLock(std::string(kMaxPasswordLength, 'a'))));
}

TEST(PasswordLockTest, FieldKeepsItsTerminator)
{
    char field[kLockFieldSize];
    // Filling with "x" first makes any byte that WriteLockField leaves untouched visible.
    std::memset(field, 'x', sizeof field);
    WriteLockField(field, std::string(40, 'p'));
    EXPECT_EQ(field[kLockFieldSize - 1], '\0');
    EXPECT_EQ(ReadLockField(field), std::string(kMaxPasswordLength, 'p'));

    // A hashed lock takes all 23 usable bytes, so this round trip would fail if the field kept one
    // character less.
    const std::string lock = MakePasswordLock("abc");
    WriteLockField(field, lock);
    EXPECT_EQ(ReadLockField(field), lock);
    EXPECT_TRUE(PasswordMatchesLock(ReadLockField(field), "abc"));

    // Overwrites the hash with the unset mark; the first character alone decides the result.
    WriteLockField(field, "~");
    EXPECT_TRUE(IsLockUnset(ReadLockField(field)));
}

} // namespace
