#pragma once
// A reverse box of the deformation pages: a check box that reports the
// mouse button let go over it and the character keys typed on it, each once
// the box has taken the input, so a handler reads the state the user has
// just left it in.

#include <QCheckBox>

#include "platform/mouse.h"

namespace morvane {

class ReverseBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit ReverseBox(QWidget* parent = nullptr);

 signals:
  // Any mouse button let go after a press on the box, wherever the pointer is.
  void MouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  // A key that types a character. Space toggles the box when it is let go,
  // so its KeyPress comes then; every other character key raises it when
  // pressed (and again for each repeat), the box unchanged.
  void KeyPress(QChar key);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace morvane
