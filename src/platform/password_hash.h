// Password hashing for secrets the program keeps in its files: PBKDF2 with HMAC-SHA-256
// (RFC 8018), salt from the system's random source, and a comparison whose time does not
// depend on where two values differ.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// The derived key of `length` bytes; iterations below 1 count as 1.
[[nodiscard]] std::vector<std::uint8_t> DerivePbkdf2Sha256(std::string_view password,
                                                           std::span<const std::uint8_t> salt, int iterations,
                                                           std::size_t length);

/// `count` bytes from the operating system's random source.
[[nodiscard]] std::vector<std::uint8_t> SystemRandomBytes(std::size_t count);

/// Same length and bytes; the time taken depends on the lengths only.
[[nodiscard]] bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
