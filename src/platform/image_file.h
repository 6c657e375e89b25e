// Writing a 32-bit image (top-down rows of 0xAARRGGBB pixels) to a PNG file: rendered
// views for screenshots and for people to open after a test run.
#pragma once
#include <cstdint>
#include <span>
#include <string>

/// False when the size does not match the pixels or the file cannot be written.
[[nodiscard]] bool SavePngImage(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels);
