/*
 * Moves the graphic settings between the object's fields and one profile section. Load fills the
 * fields, replacing absent or out-of-range values with defaults. Save and SaveViewMode each write
 * a part of them in a batch, and their result is that of the commit alone.
 */
#include "graphics/graphic_settings.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"

namespace {

constexpr const char* kSection = "Graphic Settings";
// Rows follow kMaterialKeys, columns the key numbers 1 to 4.
constexpr double kMaterialDefaults[3][4] = {{0.6, 0.6, 0.6, 1.0}, {0.5, 0.5, 0.5, 1.0}, {0.6, 0.6, 0.6, 1.0}};
constexpr const char* kMaterialKeys[3] = {"mat amb %d", "mat dif %d", "mat spec %d"};

} // namespace

void GraphicSettings::Load()
{
    const char* backKeys[3] = {"BackR", "BackG", "BackB"};
    const double backDefaults[3] = {0.152941, 0.137255, 0.352941};
    const char* featureKeys[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        background[i] = static_cast<float>(GetProfileDouble(kSection, backKeys[i], backDefaults[i]));
        feature[i] = static_cast<float>(GetProfileDouble(kSection, featureKeys[i], 0.749019));
    }
    viewMode = GetProfileInt(kSection, "Which View Mode", 0);
    // A mode outside 0 to 3 falls back to 0 instead of the nearest limit; likewise a snap angle of
    // 0 or 181 becomes 15.
    if (viewMode < 0 || viewMode > 3)
        viewMode = 0;
    viewSolid = GetProfileFlag(kSection, "View Solid", 1);
    dataCloud = GetProfileInt(kSection, "Data Cloud", 0) != 0;
    viewAxis = GetProfileFlag(kSection, "View Axis", 1) != 0;
    snapAngle = GetProfileInt(kSection, "Snap Angle", 15);
    if (snapAngle < 1 || snapAngle > 180)
        snapAngle = 15;
}

// Background, data cloud, snap angle and View Solid are not written here.
bool GraphicSettings::Save() const
{
    CProfileWriteBatch batch;
    const char* featureKeys[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i)
        (void)WriteProfileDouble(kSection, featureKeys[i], feature[i], 6);
    (void)WriteProfileFlag(kSection, "View Axis", viewAxis ? 1 : 0);
    (void)WriteProfileInt(kSection, "Which View Mode", viewMode);
    // The profile's material keys are kept as read: the material in use is fixed.
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 4; ++i) {
            // Keys count from 1, so i = 0 gives "mat amb 1". An absent key is written with its
            // default.
            const std::string key = Format(kMaterialKeys[m], i + 1);
            (void)WriteProfileDouble(kSection, key, GetProfileDouble(kSection, key, kMaterialDefaults[m][i]), 2);
        }
    return batch.Commit();
}

bool GraphicSettings::SaveViewMode() const
{
    CProfileWriteBatch batch;
    (void)WriteProfileInt(kSection, "Which View Mode", viewMode);
    (void)WriteProfileFlag(kSection, "View Solid", viewSolid);
    return batch.Commit();
}
