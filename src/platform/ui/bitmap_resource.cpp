/*
 * Keeps bitmap sources by id and turns them into images on demand. Registering only stores the
 * source; the first LoadResourceImage for an id renders it, and later calls return the stored
 * image.
 */
#include "platform/ui/bitmap_resource.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <map>
#include <optional>

namespace {

struct Resource {
    int width = 0;
    int height = 0;
    std::function<void(CDC&)> paint;
    std::span<const std::uint8_t> bytes;
    // Empty until the first load. A failed decode is stored as a null image, so it is not tried
    // again.
    std::optional<QImage> image;
};

std::map<UINT, Resource>& Resources()
{
    static auto* map = new std::map<UINT, Resource>();
    return *map;
}

QImage Render(Resource& r)
{
    if (!r.bytes.empty()) {
        QImage image;
        image.loadFromData(r.bytes.data(), static_cast<int>(r.bytes.size()));
        return image.convertToFormat(QImage::Format_RGB32);
    }
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(r.width, r.height))
        return {};
    {
        // The inner block ends the device context before the bitmap's pixels are read below.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, r.width, r.height), GetSysColor(COLOR_BTNFACE));
        if (r.paint)
            r.paint(dc);
    }
    return kxui::BitmapImage(bitmap.m_hObject);
}

} // namespace

void RegisterBitmapResource(UINT id, int width, int height, std::function<void(CDC&)> paint)
{
    Resource r;
    r.width = width;
    r.height = height;
    r.paint = std::move(paint);
    // Replaces the whole entry, including any image already rendered, so the next load uses the
    // new source.
    Resources()[id] = std::move(r);
}

void RegisterBitmapResource(UINT id, std::span<const std::uint8_t> fileBytes)
{
    Resource r;
    r.bytes = fileBytes;
    Resources()[id] = std::move(r);
}

bool HasBitmapResource(UINT id)
{
    return Resources().count(id) != 0;
}

QImage kxui::LoadResourceImage(UINT id)
{
    auto it = Resources().find(id);
    if (it == Resources().end())
        return {};
    Resource& r = it->second;
    if (!r.image) {
        kxui::EnsureApplication();
        r.image = Render(r);
    }
    return *r.image;
}
