// The context menu of the results list: which items a picked feature offers, and the
// menu built from them. Items whose commands are not served yet are shown greyed.
#pragma once

class CMenu;
class ent_tp;

/// What the context menu of a feature offers.
struct ResultMenuFlags {
    bool characteristics = false;   ///< the feature menu at all
    bool closesProfiler = false;
    bool editVpProfile = false;
    bool recallAs3dPoint = false;
    bool pointDirection = false;
    bool changeHits = false;
    bool convertToFeature = false;
    bool buildVectors = false;
    bool convertToPlane = false;
    bool switchPierceAxis = false;
    bool editCirclePath = false;
    bool diameterArcSwitches = false;
    bool lengthSwitch = false;
    bool profilerMenu = false;
    bool viewDataAttribute = false;
    bool printException = false;
    bool cadStepView = false;
    bool editFitFeature = false;
};

/// The flags of the feature's kind; with more than one pick the items that act on one
/// feature are dropped. dcc: the machine drives its axes.
[[nodiscard]] ResultMenuFlags ComputeResultMenuFlags(const ent_tp& feature, int pickCount, bool dcc);

/// Fills menu (a popup copied from the first submenu of menu 310) for the feature: check
/// marks from its format, the point-direction popup only when offered, then the items its
/// flags and kind call for. dcc: the machine drives its axes; motionPoints: motion points
/// can be edited (DCC, or option bit 23); cadModel: a CAD model is loaded.
void BuildResultFeatureMenu(CMenu& menu, const ent_tp& feature, const ResultMenuFlags& flags, bool dcc,
                            bool motionPoints, bool cadModel);

/// True for the commands of the results list that are served now; the menu greys the rest.
[[nodiscard]] bool IsResultCommandServed(unsigned id);
/// True for the commands that change the program or its reported values (formats,
/// offsets, tolerances, tags, names, deletion, conversions, re-compensation): refused
/// under the edit lock and during a run.
[[nodiscard]] bool IsResultCommandChanging(unsigned id);
/// True for the commands whose change the program file keeps, so that the program is
/// marked changed: the changing commands, and Hide Feature, which only alters the view and
/// so stays free under the edit lock, yet is saved with the feature.
[[nodiscard]] bool IsResultCommandKept(unsigned id);
/// Greys the changing commands of a built menu (the edit lock is on).
void GreyChangingResultCommands(CMenu& menu);

/// Menu resources of the list: 310 the feature menu, 823 the profiler menu.
inline constexpr unsigned kResultFeatureMenu = 310;
inline constexpr unsigned kResultProfilerMenu = 823;
