/*
 * Saves and restores graphic views as attributes of the part program, using its header values for
 * numbering, activation and deletion. AddStoredView and ApplyStoredView share one layout of the
 * value array, so a change to one must be made in the other.
 */
#include "graphics/stored_views.h"

#include "model/main_object.h"
#include "model/view_attrib.h"
#include "platform/text.h"

int AddStoredView(MainObject& program, const GraphicViewState& view)
{
    const int id = program.AccessHeaderValue(1025, 0) + 1;
    auto* stored = new CViewAttrib;
    stored->m_key = id;
    stored->m_name = Format("Viewport %d", id);
    // Slot 0 holds the glyph size, 1 to 3 the half sizes, 4 to 6 the view centre, 7 to 9 the
    // rotation centre and 10 to 12 the angles.
    double* v = stored->m_values;
    v[0] = view.glyphSize;
    for (int i = 0; i < 3; ++i) {
        v[1 + i] = view.halfSize[i];
        v[4 + i] = view.viewCentre[i];
        v[7 + i] = view.rotationCentre[i];
        v[10 + i] = view.angles[i];
    }
    // A result of zero or less counts as failure only when the number cannot be looked up either.
    // The header write below is then skipped.
    if (program.AddViewAttrib(stored) <= 0 && !program.GetViewAttrib(id))
        return 0;
    program.AccessHeaderValue(1024, id);
    return id;
}

std::vector<StoredViewEntry> ListStoredViews(const MainObject& program)
{
    std::vector<StoredViewEntry> out;
    // The const_cast is needed because AccessHeaderValue also serves for writing and is not const.
    // Deleted numbers still lie within the count, hence the lookup for each id.
    const int count = const_cast<MainObject&>(program).AccessHeaderValue(1025, 0);
    for (int id = 1; id <= count; ++id)
        if (const CViewAttrib* v = program.GetViewAttrib(id))
            out.push_back({id, v->m_name});
    return out;
}

int GetActiveView(MainObject& program)
{
    return program.AccessHeaderValue(1027, 0);
}

// A missing id returns before view is touched or the active number changes. After the copy, a half
// size that is zero, negative or NaN becomes 10 in x or y and 1000 in z.
bool ApplyStoredView(MainObject& program, int id, GraphicViewState& view)
{
    const CViewAttrib* stored = program.GetViewAttrib(id);
    if (!stored)
        return false;
    const double* v = stored->m_values;
    view.glyphSize = v[0];
    for (int i = 0; i < 3; ++i) {
        view.halfSize[i] = v[1 + i];
        view.viewCentre[i] = v[4 + i];
        view.rotationCentre[i] = v[7 + i];
        view.angles[i] = v[10 + i];
    }
    // A damaged stored view must not collapse the projection.
    for (int i = 0; i < 3; ++i)
        if (!(view.halfSize[i] > 0.0))
            view.halfSize[i] = i == 2 ? 1000.0 : 10.0;
    program.AccessHeaderValue(1026, id);
    return true;
}

bool DeleteStoredView(MainObject& program, int id)
{
    return program.AccessHeaderValue(1028, id) == 1;
}

bool RenameStoredView(MainObject& program, int id, const std::string& name)
{
    if (!program.GetViewAttrib(id))
        return false;
    return program.RenameViewAttrib(id, name) == 1;
}
