// Small value records the two-dimensional plots use to fit model geometry into a square
// drawing area: a point, an integer drawing rectangle and a growing model extent. The
// plots hold extents with the y axis up: y0 the top (larger) and y1 the bottom value.
#pragma once

struct CPoint;

class CDoublePoint {
public:
    CDoublePoint() = default;
    CDoublePoint(double px, double py) : x(px), y(py) {}

    /// Each coordinate rounded half away from zero.
    [[nodiscard]] CPoint ToPoint() const;
    [[nodiscard]] CDoublePoint operator+(const CDoublePoint& other) const { return {x + other.x, y + other.y}; }
    CDoublePoint& operator+=(const CDoublePoint& other) { return Offset(other.x, other.y); }
    CDoublePoint& Offset(double dx, double dy)
    {
        x += dx;
        y += dy;
        return *this;
    }

    double x;
    double y;
};

/// Members stored x0, x1, y0, y1; every constructor takes (x0, y0, x1, y1).
class CIntRect {
public:
    CIntRect() = default;
    CIntRect(int left, int top, int right, int bottom) : x0(left), x1(right), y0(top), y1(bottom) {}

    [[nodiscard]] int Width() const { return x1 - x0; }
    /// The largest square with the same centre inside the rectangle, bounds truncated
    /// toward zero; all zeros when the rectangle is inverted.
    [[nodiscard]] CIntRect Squared(bool yUp) const;

    int x0;
    int x1;
    int y0;
    int y1;
};

class CDoubleRect {
public:
    CDoubleRect() = default;
    CDoubleRect(double left, double top, double right, double bottom) { Set(left, top, right, bottom); }

    void Set(double left, double top, double right, double bottom)
    {
        x0 = left;
        y0 = top;
        x1 = right;
        y1 = bottom;
    }
    [[nodiscard]] CDoubleRect Copy() const { return *this; }
    /// Signed: with yUp a valid extent has a height of 0 or less.
    [[nodiscard]] double Width() const { return x1 - x0; }
    [[nodiscard]] double Height() const { return y1 - y0; }
    /// The smallest square with the same centre around the extent; all zeros when inverted.
    [[nodiscard]] CDoubleRect Squared(bool yUp) const;
    /// Grows the extent to hold the box. False when the box's x range is inverted (nothing
    /// changed) or its y range is (x already widened).
    bool IncludeBox(double bx0, double by0, double bx1, double by1, bool yUp);
    bool IncludeRect(const CDoubleRect& other) { return IncludeBox(other.x0, other.y0, other.x1, other.y1, true); }

    double x0;
    double x1;
    double y0;
    double y1;
};

/// v rounded half away from zero.
[[nodiscard]] int RoundHalfAway(double v);
