/*
 * Renders OpenGL in software into a pixel vector that the object owns. The constructor creates the
 * context, MakeCurrent sizes the vector and binds the context to it, and the read functions then
 * take colours from that same memory, so GL calls belong after a MakeCurrent that returned true.
 */
#include "graphics/gl_offscreen.h"

#include "platform/soft_assert.h"

#include <GL/osmesa.h>

#include <algorithm>

struct COffscreenGl::Context {
    OSMesaContext handle;
};

COffscreenGl::COffscreenGl()
{
    // 24 depth bits: Mesa's software renderer offers no 32-bit depth buffer.
    OSMesaContext handle = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!handle) {
        DebugTrace("COffscreenGl: no off-screen GL context\n");
        return;
    }
    m_context = new Context{handle};
    m_pixels.assign(4, 0);
}

COffscreenGl::~COffscreenGl()
{
    if (m_context) {
        OSMesaDestroyContext(m_context->handle);
        delete m_context;
    }
}

bool COffscreenGl::MakeCurrent(int width, int height)
{
    if (!m_context)
        return false;
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    // Assigning may move the storage Mesa was bound to, so the bind below has to follow it, even
    // at an unchanged size after another context was current. An unchanged size keeps the pixels.
    if (width != m_width || height != m_height || m_pixels.size() != static_cast<size_t>(width) * height * 4) {
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    if (!OSMesaMakeCurrent(m_context->handle, m_pixels.data(), GL_UNSIGNED_BYTE, m_width, m_height)) {
        DebugTrace("COffscreenGl: the context cannot be made current\n");
        return false;
    }
    return true;
}

std::uint32_t COffscreenGl::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Row 0 in memory is the bottom one: at height 10, y 0 reads row 9.
    const size_t i = (static_cast<size_t>(m_height - 1 - y) * m_width + x) * 4;
    return (static_cast<std::uint32_t>(m_pixels[i]) << 16) | (static_cast<std::uint32_t>(m_pixels[i + 1]) << 8) |
           m_pixels[i + 2];
}

std::vector<std::uint32_t> COffscreenGl::TopDownArgb() const
{
    std::vector<std::uint32_t> out(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            out[static_cast<size_t>(y) * m_width + x] = 0xFF000000u | PixelAt(x, y);
    return out;
}
