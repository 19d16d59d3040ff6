#pragma once
// Stand-ins for the shared About box and image fill until they are linked.

#include <QDialog>

#include "platform/canvas.h"

namespace shared {

inline void ClearImage(platform::Canvas& canvas, platform::TColor color) {
  canvas.SetBrushColor(color);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
}

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget* owner) : QDialog(owner) {}
};

}  // namespace shared
