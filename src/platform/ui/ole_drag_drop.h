// Drag and drop between windows of the program: a data source that runs the drag (through
// the modal driver, so that a test plays the operator's drop), and drop targets registered
// on windows, called as the drag enters, moves over, leaves or drops on them.
#pragma once
#include "platform/ui/win_types.h"

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

using DROPEFFECT = DWORD;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

/// What a drag carries: one block of bytes under a format name.
class COleDataObject {
public:
    COleDataObject() = default;
    COleDataObject(std::string format, std::vector<std::uint8_t> bytes)
        : m_format(std::move(format)), m_bytes(std::move(bytes))
    {
    }
    [[nodiscard]] bool IsDataAvailable(const std::string& format) const { return !format.empty() && format == m_format; }
    [[nodiscard]] const std::string& Format() const { return m_format; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const { return m_bytes; }

private:
    std::string m_format;
    std::vector<std::uint8_t> m_bytes;
};

class COleDataSource {
public:
    void CacheData(const std::string& format, std::vector<std::uint8_t> bytes) { m_data = {format, std::move(bytes)}; }
    /// Runs the drag until the operator drops or gives up; the effect the target accepted,
    /// DROPEFFECT_NONE when nothing was dropped.
    DROPEFFECT DoDragDrop(DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    [[nodiscard]] const COleDataObject& Data() const { return m_data; }

private:
    COleDataObject m_data;
};

class COleDropTarget {
public:
    COleDropTarget() = default;
    /// Revokes the registration.
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    /// Makes the window accept drops through this target; FALSE for no window.
    BOOL Register(CWnd* window);
    void Revoke();
    /// The registered window while it lives, else null.
    [[nodiscard]] CWnd* GetWindow() const;
    /// The target registered on the window, null for none.
    [[nodiscard]] static COleDropTarget* FromWindow(const CWnd* window);
    /// The target registered on a live control with the id, null for none.
    [[nodiscard]] static COleDropTarget* FromControlId(UINT id);

    // keyState holds MK_CONTROL while Ctrl is down; points are in the window's client area.
    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* window);
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

private:
    HWND m_window = nullptr; // a handle: the window may be gone before the target
};

/// The operator's drop as the drivers deliver it: enter, move over, then drop when the
/// target agrees (leave otherwise). The effect dropped, DROPEFFECT_NONE for none.
DROPEFFECT DeliverDrop(COleDropTarget& target, const COleDataObject& data, DROPEFFECT allowed, DWORD keyState,
                       CPoint point);
