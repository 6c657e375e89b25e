// Texts as the system keeps them: std::string holding Windows-1252 bytes, as in its
// files. Conversion to Unicode happens only where a text meets the toolkit.
#pragma once
#include <string>
#include <string_view>

/// printf-style formatting into a std::string; never truncates. Numbers are written as in
/// the C locale ('.' before the decimals) whatever the process's locale.
[[nodiscard]] std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Windows-1252 bytes to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90,
/// 0x9D) map to the C1 controls of the same value, so no byte is lost.
[[nodiscard]] std::string Cp1252ToUtf8(std::string_view text);

/// UTF-8 to Windows-1252; a character the code page lacks, or a malformed UTF-8
/// sequence, becomes '?'.
[[nodiscard]] std::string Utf8ToCp1252(std::string_view text);
