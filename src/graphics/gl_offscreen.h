// An off-screen OpenGL 1.x context on Mesa's software renderer, drawing into its own RGBA
// colour buffer with a depth buffer. The graphic window renders here and paints the
// pixels, so the same drawing runs on a desktop, under Xvfb and in tests.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class COffscreenGl {
public:
    COffscreenGl();
    ~COffscreenGl();
    COffscreenGl(const COffscreenGl&) = delete;
    COffscreenGl& operator=(const COffscreenGl&) = delete;

    /// Makes the context current on a buffer of the size (each side at least 1 pixel),
    /// keeping its display lists; false when Mesa gives no context or refuses the size.
    bool MakeCurrent(int width, int height);
    /// Makes the context current on its present buffer.
    bool MakeCurrent() { return MakeCurrent(m_width, m_height); }
    [[nodiscard]] bool IsValid() const { return m_context != nullptr; }
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    /// The colour buffer: rows bottom-up as GL numbers them, 4 bytes R, G, B, A a pixel.
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    /// Pixel (x, y) with y counted from the top, as 0xRRGGBB; 0 outside the buffer.
    [[nodiscard]] std::uint32_t PixelAt(int x, int y) const;
    /// The buffer top-down as 32-bit 0xAARRGGBB values, the layout of a 32-bit image.
    [[nodiscard]] std::vector<std::uint32_t> TopDownArgb() const;

private:
    struct Context;
    Context* m_context = nullptr;
    int m_width = 1;
    int m_height = 1;
    std::vector<std::uint8_t> m_pixels;
};
