/*
 * Keeps the installed editor in one file-local pointer that starts null and is replaced whole.
 */
#include "model/profile_band_hook.h"

static ProfileBandEditor s_editor = nullptr;

ProfileBandEditor SetProfileBandEditor(ProfileBandEditor editor)
{
    ProfileBandEditor previous = s_editor;
    s_editor = editor;
    return previous;
}

ProfileBandEditor GetProfileBandEditor()
{
    return s_editor;
}
