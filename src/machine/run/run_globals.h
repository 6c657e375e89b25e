// Program-wide state of a run and of its path sending, as the run engine, the path sender
// and the controller events share it. Used from the user-interface thread only.
#pragma once

class ent_tp;

/// The look-ahead horizon: the run-list entry up to which paths are queued; null none.
extern ent_tp* g_pathFeature;
/// Rotary angle last sent to the controller, degrees.
extern double g_lastRotaryAngle;
/// Active tip when the first path of the session was sent; -1 before.
extern int g_pathTipNumber;
/// Tip in use before a stylus change inside a path.
extern int g_stylusChangeTip;
/// Set when a run reaches its end.
extern bool g_runCompleted;
/// 1 between the begin and end records of a linked library block.
extern bool g_inLibraryBlock;

/// Every value above back to its start.
void ResetRunGlobals();
