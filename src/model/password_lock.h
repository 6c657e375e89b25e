// The part-program password as the version record's 24-byte lock field holds it. "~" (any
// text beginning with "~") means none is set; a set password is kept as a salted hash: a
// 0x01 byte, 22 characters of salt and PBKDF2 key, and the terminator. Programs written
// before hold the password itself, which still reads. An empty password stays empty.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kLockFieldSize = 24;
/// The longest password the field holds in either form.
inline constexpr std::size_t kMaxPasswordLength = kLockFieldSize - 1;

/// The field's text (up to its terminator, at most 24 bytes).
[[nodiscard]] std::string ReadLockField(const char (&field)[kLockFieldSize]);
/// Stores at most 23 bytes and a terminator, the rest of the field zeroed.
void WriteLockField(char (&field)[kLockFieldSize], std::string_view lock);

/// No password set: the text begins with "~".
[[nodiscard]] bool IsLockUnset(std::string_view lock);
/// The lock is in the hashed form.
[[nodiscard]] bool IsHashedLock(std::string_view lock);

/// The stored form of a new password with a fresh salt; empty for an empty password.
/// A password longer than 23 characters gives an empty text (the caller refuses it).
[[nodiscard]] std::string MakePasswordLock(std::string_view password);

/// Whether the typed text is the password the lock holds (hashed or as older programs
/// kept it), comparing in constant time. An unset lock matches nothing.
[[nodiscard]] bool PasswordMatchesLock(std::string_view lock, std::string_view typed);
