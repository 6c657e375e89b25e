// Graphic views stored in the part program: each a view attribute in the first record's
// bag, numbered from 1; the first record also holds the highest number given (never
// reused) and the number of the active view.
#pragma once
#include "graphics/graphic_view.h"

#include <string>
#include <vector>

class MainObject;

struct StoredViewEntry {
    int id = 0;
    std::string name;
};

/// Stores the view as "Viewport n" with the next number; that number, or 0 when the
/// program has no first record to keep it (nothing is stored then).
int AddStoredView(MainObject& program, const GraphicViewState& view);
/// The stored views in number order, skipping deleted numbers.
[[nodiscard]] std::vector<StoredViewEntry> ListStoredViews(const MainObject& program);
/// The active view's number (0 none).
[[nodiscard]] int GetActiveView(MainObject& program);
/// Copies the stored view into view and makes it the active one; false when there is none.
bool ApplyStoredView(MainObject& program, int id, GraphicViewState& view);
/// False when there is no such view.
bool DeleteStoredView(MainObject& program, int id);
bool RenameStoredView(MainObject& program, int id, const std::string& name);
