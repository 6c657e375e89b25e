/*
 * Reads the primary screen's geometry from Qt, calling EnsureApplication first because Qt reports
 * no screen before its application object exists.
 */
#include "platform/ui/system_metrics.h"

#include "platform/ui/wnd_internal.h"

#include <QGuiApplication>
#include <QScreen>

int GetSystemMetrics(int index)
{
    kxui::EnsureApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    switch (index) {
    case SM_CXSCREEN: return screen->geometry().width();
    case SM_CYSCREEN: return screen->geometry().height();
    default: return 0;
    }
}
