/*
 * Shows one start-up picture in a popup window and closes it by timer or on request. ShowSplash
 * creates the window, and OnCreate centres it and starts the timer. Both ways of closing end in
 * PostNcDestroy, which clears s_instance and parks the object in g_closedSplash. The memory is
 * released by a later ShowSplash or CloseSplash, or when another splash closes.
 */
#include "shell/splash.h"

#include "platform/string_table.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_map.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The picture (resources/splash.bmp), compiled in.
extern const unsigned char kSplashPicture[];
extern const std::size_t kSplashPictureSize;

bool CSplash::s_enabled = false;
CSplash* CSplash::s_instance = nullptr;

namespace {

// A closed splash, freed by the next call from outside its own messages (its timer
// handler is still running when the window goes).
CSplash* g_closedSplash = nullptr;

// PostNcDestroy passes itself as keep, so an earlier splash is freed but never the one whose
// handler is running.
void FreeClosedSplash(CSplash* keep = nullptr)
{
    if (g_closedSplash && g_closedSplash != keep) {
        delete g_closedSplash;
        g_closedSplash = nullptr;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CSplash, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSplash::EnableSplash(BOOL enable)
{
    s_enabled = enable != FALSE;
}

void CSplash::ShowSplash(CWnd* parent)
{
    FreeClosedSplash();
    if (!s_enabled || s_instance)
        return;
    auto* splash = new CSplash;
    if (!splash->CreateSplash(parent)) {
        delete splash;
        return;
    }
    s_instance = splash;
    // Paints now instead of waiting for the message loop, which may not be running yet during
    // start-up.
    splash->UpdateWindow();
}

void CSplash::CloseSplash()
{
    if (s_instance)
        s_instance->DestroyWindow();
    // DestroyWindow has just parked the object through PostNcDestroy, so it can be freed here.
    FreeClosedSplash();
}

BOOL CSplash::CreateSplash(CWnd* parent)
{
    // The picture is read first because the window takes its size from it.
    if (!m_picture.ReadBmp(std::span<const std::uint8_t>(kSplashPicture, kSplashPictureSize)))
        return FALSE;
    const CSize size = m_picture.GetSize();
    return Create(nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), parent, 0);
}

int CSplash::OnCreate(LPCREATESTRUCT)
{
    CenterWindow();
    SetTimer(kTimer, kShowMs);
    return 0;
}

void CSplash::OnPaint()
{
    CPaintDC dc(this);
    m_picture.RealizeIntoDc(&dc, FALSE);
    const CSize size = m_picture.GetSize();
    m_picture.Draw(&dc, 0, 0, size.cx, size.cy);
    // The product and its version over the picture's sky.
    CFont title, version;
    title.CreateFont(28, 0, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
    version.CreateFont(14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CFont* old = dc.SelectObject(&title);
    CRect top(0, 4, size.cx, 40);
    dc.DrawText(LoadString(101), &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(&version);
    // For a picture of 400 by 240 this is (0, 216) to (392, 238), a strip along the lower edge
    // with 8 pixels free at the right.
    CRect bottom(0, size.cy - 24, size.cx - 8, size.cy - 2);
    dc.DrawText(LoadString(1), &bottom, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Both fonts are destroyed before dc, so neither may still be selected when the function ends.
    dc.SelectObject(old);
}

void CSplash::OnTimer(UINT_PTR id)
{
    if (id != kTimer)
        return;
    // A window timer repeats until it is killed.
    KillTimer(kTimer);
    DestroyWindow();
}

void CSplash::PostNcDestroy()
{
    if (s_instance == this)
        s_instance = nullptr;
    FreeClosedSplash(this);
    g_closedSplash = this;
}
