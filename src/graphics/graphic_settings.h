// The graphic window's settings in "Graphic Settings": background and feature colours,
// the view mode, View Solid, Data Cloud, View Axis, the snap angle and the material keys.
#pragma once

struct GraphicSettings {
    float background[3] = {1.0f, 1.0f, 1.0f};
    float feature[3] = {0.909f, 0.09f, 0.847f};
    float materialAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float materialDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float materialSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int viewMode = 0;      ///< 0 wireframe, 1 solid, 2 translucent, 3 edges only
    int viewSolid = 1;
    bool dataCloud = false;
    bool viewAxis = true;
    int snapAngle = 15;    ///< degrees

    /// Reads every key, absent ones giving the documented defaults. The material in use
    /// stays the fixed one, whatever the profile's material keys hold.
    void Load();
    /// Writes the feature colour (6 decimals), "View Axis", "Which View Mode" and the
    /// material keys (2 decimals); false when the profile could not be written.
    [[nodiscard]] bool Save() const;
    /// "Which View Mode" and "View Solid" after a view-mode command.
    [[nodiscard]] bool SaveViewMode() const;
};
