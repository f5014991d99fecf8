// Backgrounds drawn as colour gradients: a canvas filled with the first colour, then lines and
// filled shapes in mixed colours. Lines include their start point and exclude their end point;
// a filled rectangle or ellipse in the box (x1, y1)-(x2, y2) covers x1..x2-1 and y1..y2-1; a
// pixel belongs to an ellipse when its centre lies inside it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "resources/background.h"
#include "resources/picture_math.h"

namespace vrun {

namespace {

class Canvas {
 public:
  explicit Canvas(TBitmap32& image) : image_(image) {}

  void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Bgra colour) {
    std::int64_t dx = std::llabs(x1 - x0);
    std::int64_t dy = -std::llabs(y1 - y0);
    std::int64_t stepX = x0 < x1 ? 1 : -1;
    std::int64_t stepY = y0 < y1 ? 1 : -1;
    std::int64_t error = dx + dy;
    while (x0 != x1 || y0 != y1) {
      image_.SetPixel(x0, y0, colour);
      std::int64_t twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += stepX;
      }
      if (twice <= dx) {
        error += dx;
        y0 += stepY;
      }
    }
  }

  void VerticalLine(std::int64_t x, Bgra colour) { FillRows(x, x + 1, 0, image_.Height(), colour); }
  void HorizontalLine(std::int64_t y, Bgra colour) {
    FillRows(0, image_.Width(), y, y + 1, colour);
  }
  void Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Bgra colour) {
    FillRows(x1, x2, y1, y2, colour);
  }

  void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Bgra colour) {
    double cx = (static_cast<double>(x1) + x2) / 2;
    double cy = (static_cast<double>(y1) + y2) / 2;
    double rx = (static_cast<double>(x2) - x1) / 2;
    double ry = (static_cast<double>(y2) - y1) / 2;
    if (rx <= 0 || ry <= 0) return;
    std::int64_t top = std::max<std::int64_t>(y1, 0);
    std::int64_t bottom = std::min<std::int64_t>(y2, image_.Height());
    for (std::int64_t y = top; y < bottom; ++y) {
      double t = (y + 0.5 - cy) / ry;
      if (t * t > 1) continue;
      double half = rx * std::sqrt(1 - t * t);
      // Columns whose centre x + 0.5 lies within cx ± half.
      std::int64_t limit = image_.Width();
      std::int64_t from = FloorClamped(cx - half - 0.5, -1, limit) + 1;
      std::int64_t to = FloorClamped(cx + half - 0.5, -1, limit) + 1;
      FillRows(std::max(from, x1), std::min(to, x2), y, y + 1, colour);
    }
  }

 private:
  void FillRows(std::int64_t x1, std::int64_t x2, std::int64_t y1, std::int64_t y2, Bgra colour) {
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, image_.Width());
    y2 = std::min<std::int64_t>(y2, image_.Height());
    for (std::int64_t y = y1; y < y2; ++y) {
      for (std::int64_t x = x1; x < x2; ++x)
        image_.SetPixel(x, y, colour);
    }
  }

  TBitmap32& image_;
};

// i / n, or 0 where n is 0 (sides below 2 leave nothing to spread the colours over).
double Fraction(std::int64_t i, std::int64_t n) {
  return n == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(n);
}

}  // namespace

bool MakeGradientImage(std::int64_t w, std::int64_t h, std::int32_t c1, std::int32_t c2,
                       std::int32_t kind, TBitmap32& image) {
  TBitmap32 made;
  if (!made.SetSize(std::max<std::int64_t>(w, 1), std::max<std::int64_t>(h, 1))) return false;
  made.Fill(ColourToBgra(c1, 255));
  // Negative sides draw as 0: nothing of them would show, and a line towards x = -2^31 would
  // take seconds to walk.
  w = std::max<std::int64_t>(w, 0);
  h = std::max<std::int64_t>(h, 0);
  Canvas canvas(made);
  auto mix = [&](double x) { return ColourToBgra(MixColours(c1, c2, x), 255); };
  auto reverseMix = [&](double x) { return ColourToBgra(MixColours(c2, c1, x), 255); };
  std::int64_t m = std::min(w, h) / 2;
  std::int64_t r0 = std::min(w, h);
  switch (kind) {
    case 0:
      for (std::int64_t x = 0; x < w; ++x)
        canvas.VerticalLine(x, mix(Fraction(x, w)));
      break;
    case 1:
      for (std::int64_t y = 0; y < h; ++y)
        canvas.HorizontalLine(y, mix(Fraction(y, h)));
      break;
    case 2:
      for (std::int64_t f = 0; f <= m; ++f)
        canvas.Rectangle(f, f, w - f, h - f, mix(Fraction(f, m)));
      break;
    case 3:
      for (std::int64_t f = 0; f <= m; ++f)
        canvas.Ellipse(f, f, w - f, h - f, mix(Fraction(f, m)));
      break;
    case 4:
      for (std::int64_t i = 0; i <= w / 2; ++i) {
        canvas.VerticalLine(i, mix(Fraction(i, w / 2)));
        canvas.VerticalLine(w - i, mix(Fraction(i, w / 2)));
      }
      break;
    case 5:
      for (std::int64_t i = 0; i <= h / 2; ++i) {
        canvas.HorizontalLine(i, mix(Fraction(i, h / 2)));
        canvas.HorizontalLine(h - i, mix(Fraction(i, h / 2)));
      }
      break;
    case 6:
      for (std::int64_t i = 0; i <= h; ++i) {
        canvas.Line(0, i, w, h + i, mix(Fraction(i, h)));
        canvas.Line(0, -i, w, h - i, mix(Fraction(i, h)));
      }
      break;
    case 7:
      for (std::int64_t i = 0; i <= h; ++i) {
        canvas.Line(0, h + i, w, i, mix(Fraction(i, h)));
        canvas.Line(0, h - i, w, -i, mix(Fraction(i, h)));
      }
      break;
    case 8:
    case 9:
    case 10:
    case 11: {
      std::int64_t cx = kind == 9 || kind == 11 ? w : 0;
      std::int64_t cy = kind == 10 || kind == 11 ? h : 0;
      for (std::int64_t r = r0; r >= 1; --r)
        canvas.Ellipse(cx - r, cy - r, cx + r, cy + r, reverseMix(Fraction(r, r0)));
      break;
    }
    default:
      break;
  }
  image = std::move(made);
  return true;
}

}  // namespace vrun
