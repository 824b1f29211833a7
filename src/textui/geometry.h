// Points and rectangles in screen cells; a rectangle is [a, b): b is one past the end.
#pragma once

#include <algorithm>

namespace textui {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

// Nothing forces a to lie above and left of b, so width() and height() may come out negative.
struct Rect {
  Point a;
  Point b;
  constexpr Rect() = default;
  constexpr Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  constexpr Rect(Point pa, Point pb) : a(pa), b(pb) {}
  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  constexpr int width() const { return b.x - a.x; }
  constexpr int height() const { return b.y - a.y; }
  // An inverted rectangle counts as empty too, which is what makes the result of intersect()
  // testable.
  constexpr bool empty() const { return a.x >= b.x || a.y >= b.y; }
  constexpr bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  constexpr Rect& move(int dx, int dy) { a.x += dx; a.y += dy; b.x += dx; b.y += dy; return *this; }
  // Negative amounts shrink: (0,0)-(10,5) grown by (-1,-1) becomes (1,1)-(9,4).
  constexpr Rect& grow(int dx, int dy) { a.x -= dx; a.y -= dy; b.x += dx; b.y += dy; return *this; }
  // Rectangles that do not meet give an inverted result: columns 0-5 and 8-10 give a.x = 8 and b.x
  // = 5, so test empty() before using the size.
  constexpr Rect intersect(const Rect& r) const {
    return Rect(std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y));
  }
};

}  // namespace textui
