// The fast-start launcher in the main window: its host and the start of a new program
// that shows it.
#pragma once

class CMainFrame;

/// Shows the launcher for the frame's new program; Shut Down posts File > Exit.
void RunFastStart(CMainFrame& frame);
