// Operations of the stylus database that change tips for the program around it:
// re-qualification of the master, the reference sphere moved, the tips a part program
// uses, the first tip of a run and the rack set-up tip.
#pragma once
#include <functional>

class IProbesHost;
class MainObject;
struct ProbesContext;
class StylusDb;

/// Clears the active tip when it has that number; then, except for tip 0, removes and
/// deletes the first tip with that number (the master and qualify pointers let go of it).
void RemoveTip(StylusDb& db, int tipNumber);
/// The largest tip number plus one; at least 1.
[[nodiscard]] int NextTipNumber(const StylusDb& db);
/// The probe type of the first tip after tip 0 that is undefined (-1) or pre-qualified
/// (20 to 29); -2 when there is none.
[[nodiscard]] int FindPrequalifiedType(const StylusDb& db);
/// No tip active; every ball tip except the master becomes a pre-qualified ball.
void MarkTipsForRequalify(StylusDb& db);
/// After the reference sphere was measured again (its new centre already stored): the
/// master's centre becomes the sphere's, every other ball tip moves by -delta (old minus
/// new centre). Tells the operator; saves nothing.
void ShiftTipCentres(StylusDb& db, const double delta[3]);
/// Adds tip 999, an edge finder of 3 mm, and makes it active.
void AddRackTip(StylusDb& db, IProbesHost& host);
/// Adds, as pre-qualified tips, the tips the program's features use and the database
/// lacks, and saves. True when none was missing.
bool AddProgramTips(StylusDb& db, const MainObject* program);
/// Readies the tip of the program's first measured feature before a run. True when the
/// first feature is a stylus-change step or its tip is (or could be made) active.
bool PickUpTipsForProgram(ProbesContext& ctx);
/// The stylus check before a run. While tips are undefined or pre-qualified the operator
/// is told (59210, or 38) and sent to the stylus manager (openManager, false when
/// cancelled); the check gives up when the operator cancels or qualified none of those
/// tips, and asks again while some remain. Then the program's first tip is picked up
/// (PickUpTipsForProgram). A program without measured features needs no tip and may run.
[[nodiscard]] bool CheckStyliBeforeRun(ProbesContext& ctx, const std::function<bool()>& openManager);
