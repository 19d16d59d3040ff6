#pragma once
// An image control: a widget that owns a Canvas, shows it pixel for pixel at
// its top left corner, always takes the canvas's size, repaints itself after
// every change of the canvas, and reports the mouse in canvas coordinates.

#include <QWidget>

#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/mouse.h"

namespace platform {

class ImageControl : public QWidget {
  Q_OBJECT

 public:
  // A control with a white canvas of the given size.
  ImageControl(int width, int height, QWidget* parent = nullptr);

  platform::Canvas& Canvas() { return canvas_; }
  const platform::Canvas& Canvas() const { return canvas_; }

  // The cursor shown over the control (crDefault: the arrow).
  void SetCursor(TCursor cursor);
  TCursor Cursor() const { return cursor_; }

  // Paints the canvas on the screen now rather than with the next update.
  void Refresh() { repaint(); }

  QSize sizeHint() const override { return QSize(canvas_.Width(), canvas_.Height()); }

 signals:
  // Mouse events with the position in canvas pixels; moves are reported with
  // and without a button held, and while a button is held they continue
  // outside the control.
  void MouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  void MouseMove(platform::ShiftState shift, int x, int y);
  void MouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CanvasChanged();

  platform::Canvas canvas_;
  TCursor cursor_ = crDefault;
  bool repaintRequested_ = false;  // an update() is pending
};

}  // namespace platform
