// Where a run stands between two steps, as the engine keeps it and the program's other
// areas read it (the pause shown in the readout, the list the graphic window draws).
#pragma once

class CObList;
class ent_tp;

struct RunState {
    CObList* runList = nullptr;     ///< the copy of the program a run works on (the engine owns it)
    bool paused = false;
    bool waitingForOperator = false; ///< an in-line text or comment waits for the operator
    bool stepFinished = false;      ///< the run's current step is finished
    bool targetDialogOpen = false;  ///< the run's Target dialog waits for the operator
    bool remeasureRequest = false;  ///< the run measures the current feature again
    int singleStepsLeft = 0;        ///< single steps of the run still to go
    bool inLibraryBlock = false;    ///< between the begin and end records of a linked library block

    // Path sending.
    ent_tp* pathHorizon = nullptr;  ///< the look-ahead horizon: the run-list entry up to which paths are queued
    bool lookAheadWithdrawn = false; ///< the queued paths were taken back: the next entry run sends again
    double lastRotaryAngle = 0.0;   ///< rotary angle last sent to the controller, degrees
    int pathTipNumber = -1;         ///< active tip when the first path of the session was sent; -1 before
    int stylusChangeTip = 0;        ///< tip to change to, as the sender found it in a stylus-change path
};
