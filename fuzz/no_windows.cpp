// The fuzz targets run the pure readers only: a reader that reaches a message box has
// left its pure path, which is a fault of its own. The window layer is not linked.
#include "platform/ui/message_box.h"

int AfxMessageBox(const std::string&, UINT, UINT)
{
    __builtin_trap();
}
