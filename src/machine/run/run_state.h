// Where a run stands between two steps, as the engine keeps it and the program's other
// areas read it (the pause shown in the readout, the list the graphic window draws).
#pragma once

class CObList;

struct RunState {
    CObList* runList = nullptr;     ///< the copy of the program a run works on (the engine owns it)
    bool paused = false;
    bool waitingForOperator = false; ///< an in-line text or comment waits for the operator
    bool stepFinished = false;      ///< the run's current step is finished
    bool targetDialogOpen = false;  ///< the run's Target dialog waits for the operator
    bool remeasureRequest = false;  ///< the run measures the current feature again
    int singleStepsLeft = 0;        ///< single steps of the run still to go
};
