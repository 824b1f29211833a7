// A scroll bar, vertical when one column wide, otherwise horizontal: arrows step by
// the arrow step, the page areas by the page step, the thumb follows a drag; keys
// when it gets them (arrows, PgUp/PgDn, Ctrl+PgUp/PgDn, Home/End). Every change of
// the value is broadcast to the owner (cmScrollBarChanged, infoPtr: the bar).
#pragma once

#include "textui/view.h"

namespace textui {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  int value() const { return value_; }
  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  int pageStep() const { return pgStep_; }
  int arrowStep() const { return arStep_; }
  bool vertical() const { return size_.x == 1; }

  void setParams(int value, int min, int max, int pageStep, int arrowStep);
  void setValue(int value) { setParams(value, min_, max_, pgStep_, arStep_); }
  void setRange(int min, int max) { setParams(value_, min, max, pgStep_, arStep_); }
  void setStep(int pageStep, int arrowStep) { setParams(value_, min_, max_, pageStep, arrowStep); }

  // Called after every change of the value; broadcasts it.
  virtual void scrollDraw();

  void draw() override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

 private:
  enum Part { arrowBack, arrowFore, pageBack, pageFore, thumb, none };
  int length() const { return vertical() ? size_.y : size_.x; }
  int thumbPos() const;
  Part partAt(Point local) const;
  long long stepOf(Part part) const;
  // The value moved by a step, held inside the range (no step overflows).
  int stepped(long long step) const;

  int value_ = 0, min_ = 0, max_ = 0, pgStep_ = 1, arStep_ = 1;
};

}  // namespace textui
