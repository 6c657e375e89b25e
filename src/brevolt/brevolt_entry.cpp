// The settings library's one export. Loading it runs nothing; Kalvex calls the entry,
// which shows the dialog on Kalvex's own profile, where the qualification reads it.
#include "brevolt/auto_qual_dlg.h"
#include "platform/setup_library_entry.h"

extern "C" [[gnu::visibility("default")]] int KalvexSetupLibraryV1()
{
    CAutoQualDlg dialog;
    return dialog.DoModal() == IDOK ? 1 : 0;
}
