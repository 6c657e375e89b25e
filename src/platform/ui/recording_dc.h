// A device context that keeps a list of what was drawn on it (texts with their font and
// colour, lines, fills, rectangles) instead of pixels, so drawing code is tested by its
// operations. Positions are logical page units: the mapping mode and the window origin
// applied, the viewport origin folded back in, so a text drawn after moving the origin
// reads where it lands on the page.
#pragma once
#include "platform/ui/dc.h"

#include <string>
#include <vector>

struct DrawOp {
    enum class Kind { Text, Line, Fill, Rectangle, Ellipse, Polyline };
    Kind kind = Kind::Text;
    CRect rect;                 ///< text box, fill or outline; a line from (left, top) to (right, bottom)
    std::vector<CPoint> points; ///< polylines and polygons
    std::string text;           ///< as shown (prefix ampersands taken out)
    UINT format = 0;            ///< DT_ flags of a text
    COLORREF color = 0;         ///< text colour, pen colour of lines and outlines, colour of a fill
    COLORREF fill = CLR_NONE;   ///< brush colour inside a rectangle or ellipse
    std::string fontFace;
    int fontHeight = 0;         ///< the font's height in logical units, as created
    bool bold = false;
    bool italic = false;
};

class CRecordingDC : public CDC {
public:
    /// A device of the given resolution and size in pixels (a letter page at 600 dpi by default).
    explicit CRecordingDC(int dpi = 600, CSize pixels = CSize(5100, 6600));
    ~CRecordingDC() override;

    [[nodiscard]] const std::vector<DrawOp>& Ops() const { return m_ops; }
    void Clear() { m_ops.clear(); }
    /// The texts in drawing order.
    [[nodiscard]] std::vector<std::string> Texts() const;

private:
    std::vector<DrawOp> m_ops;
};
