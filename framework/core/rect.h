// TPoint and TRect: screen geometry in character cells. A rectangle covers the cells from A up
// to but not including B, so B - A is its size and an empty rectangle has no cells.
#pragma once

#include <algorithm>

struct TPoint {
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
    friend TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
    TPoint& operator+=(TPoint d) {
        X += d.X;
        Y += d.Y;
        return *this;
    }
    TPoint& operator-=(TPoint d) {
        X -= d.X;
        Y -= d.Y;
        return *this;
    }
};

struct TRect {
    TPoint A;
    TPoint B;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    TRect(TPoint a, TPoint b) : A(a), B(b) {}

    void Move(int dx, int dy) {
        A += {dx, dy};
        B += {dx, dy};
    }
    void Grow(int dx, int dy) {
        A -= {dx, dy};
        B += {dx, dy};
    }
    void Intersect(const TRect& r) {
        A.X = std::max(A.X, r.A.X);
        A.Y = std::max(A.Y, r.A.Y);
        B.X = std::min(B.X, r.B.X);
        B.Y = std::min(B.Y, r.B.Y);
    }
    void Union(const TRect& r) {
        A.X = std::min(A.X, r.A.X);
        A.Y = std::min(A.Y, r.A.Y);
        B.X = std::max(B.X, r.B.X);
        B.Y = std::max(B.Y, r.B.Y);
    }
    bool Contains(TPoint p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    int Width() const { return B.X - A.X; }
    int Height() const { return B.Y - A.Y; }

    friend bool operator==(const TRect&, const TRect&) = default;
};
