// Dialog units of a window's font: a horizontal unit is a quarter of the font's
// average character width (over the 52 letters), a vertical unit an eighth of
// its character height, so a window keeps its layout in any font scaling.
#pragma once

#include <QFont>
#include <QRect>

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // Pixels for a number of units (never negative), rounded to the nearest pixel.
  int X(int units) const { return (units * baseX_ + 2) / 4; }
  int Y(int units) const { return (units * baseY_ + 4) / 8; }
  QRect Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
  }

  int baseX() const { return baseX_; }
  int baseY() const { return baseY_; }

 private:
  int baseX_;
  int baseY_;
};
