// Bitmap resources by id: pictures of buttons and pads, drawn by code or decoded from the
// bytes of a BMP or PNG file compiled into the program. CBitmap::LoadBitmap finds them.
#pragma once
#include "platform/ui/win_types.h"

#include <cstdint>
#include <functional>
#include <span>

class CDC;

/// A bitmap drawn on first use: `paint` draws on a width x height bitmap that starts
/// filled with the button-face colour.
void RegisterBitmapResource(UINT id, int width, int height, std::function<void(CDC&)> paint);
/// A bitmap decoded from file bytes (BMP or PNG) on first use; the bytes must stay valid.
void RegisterBitmapResource(UINT id, std::span<const std::uint8_t> fileBytes);
[[nodiscard]] bool HasBitmapResource(UINT id);
