#pragma once
// A drag pad of the view group: a button with a glyph that reports the mouse
// in its own coordinates, as the pad handlers read it, and never takes the
// keyboard focus.

#include <QPushButton>

#include "platform/mouse.h"

namespace morvane {

class PadButton : public QPushButton {
  Q_OBJECT

 public:
  enum class Glyph { Pan, RotateXY, RotateXZ };
  PadButton(Glyph glyph, QWidget* parent = nullptr);

 signals:
  void MouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  // Moves with and without a button held; while one is held they continue
  // outside the pad.
  void MouseMove(platform::ShiftState shift, int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace morvane
