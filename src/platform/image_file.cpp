/*
 * Wraps the caller's pixels in a QImage without copying them and has Qt encode them as PNG, once
 * size and pixel count agree.
 */
#include "platform/image_file.h"

#include <QImage>
#include <QString>

bool SavePngImage(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
        return false;
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4, QImage::Format_ARGB32);
    return image.save(QString::fromStdString(path), "PNG");
}
