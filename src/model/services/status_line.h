// The operator prompt at the foot of the main window: one service every area writes to,
// implemented over the main frame by the shell and faked once for the tests.
#pragma once
#include <string>

class IStatusLine {
public:
    virtual ~IStatusLine() = default;
    /// Shows the text as the operator prompt; an empty text shows the ready text.
    virtual void SetStatusText(const std::string& text) = 0;
    /// Shows the string-table text; id 0 shows the ready text.
    virtual void SetStatusTextId(unsigned id) = 0;
    /// The number beside the prompt (the measuring session's hits to go) is shown again.
    virtual void RefreshHitsToGo() = 0;
};
