// The start-up picture: a frameless window the size of its picture, centred, that closes
// itself after five seconds. At most one exists.
#pragma once
#include "controls/dib.h"
#include "platform/ui/wnd.h"

class CSplash : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kPicture = 2446;
    static constexpr UINT_PTR kTimer = 1;
    static constexpr UINT kShowMs = 5000;

    /// Allows (or forbids) the splash from now on.
    static void EnableSplash(BOOL enable);
    /// When allowed and none is shown: makes one and paints it at once.
    static void ShowSplash(CWnd* parent = nullptr);
    /// Closes the one shown now, if any (the program ends before its timer), and frees
    /// the one closed last.
    static void CloseSplash();
    /// The one shown now; null when none.
    [[nodiscard]] static CSplash* Instance() { return s_instance; }

    /// The picture's size in pixels.
    [[nodiscard]] CSize PictureSize() const { return m_picture.GetSize(); }

protected:
    void PostNcDestroy() override;

private:
    CSplash() = default;
    BOOL CreateSplash(CWnd* parent);
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);

    CDib m_picture;
    static bool s_enabled;
    static CSplash* s_instance;
};
