// What the library area asks of the program around it, apart from the shared services:
// the stylus, the coordinate-system commands that rebuild an inserted alignment, and the
// views that show the program.
#pragma once
#include "library/entry_insertion.h"

/// Beside the steps of an inserted entry, the views that show the program.
class ILibraryHost : public ILibraryStepHost {
public:
    /// The results list and the graphic window show the program again.
    virtual void ProgramChanged() = 0;
};
