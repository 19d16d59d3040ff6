/*
 * Shows a canvas image at exactly the canvas's size and turns Qt mouse events into MouseDown,
 * MouseMove and MouseUp signals carrying a ShiftState and pixel coordinates. The canvas's change
 * callback resizes the widget and asks for a repaint only while none is pending. paintEvent then
 * clears that flag.
 */
#include "platform/imagecontrol.h"

#include <QPainter>

namespace platform {

ImageControl::ImageControl(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height) {
  // Move events arrive with no button held too, so MouseMove also reports hovering.
  setMouseTracking(true);
  // paintEvent covers the whole widget with the image, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::PreventContextMenu);  // a right click is a plain MouseDown
  setFixedSize(canvas_.Width(), canvas_.Height());
  canvas_.SetOnChange([this] { CanvasChanged(); });
}

void ImageControl::CanvasChanged() {
  const QSize size(canvas_.Width(), canvas_.Height());
  // setFixedSize sets both the minimum and the maximum, so both the size and the minimum are
  // compared.
  if (this->size() != size || minimumSize() != size) setFixedSize(size);
  // One repaint request per batch of drawing: a wireframe is thousands of
  // lines, each a change.
  if (!repaintRequested_) {
    repaintRequested_ = true;
    update();
  }
}

void ImageControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (cursor == crDefault)
    unsetCursor();
  else
    setCursor(ToQCursor(cursor));
}

void ImageControl::paintEvent(QPaintEvent* event) {
  // The flag is cleared before drawing, so a change made after this point asks for another paint.
  repaintRequested_ = false;
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_.Image());
}

namespace {
QPoint PositionOf(const QMouseEvent& event) { return event.position().toPoint(); }
}  // namespace

void ImageControl::mousePressEvent(QMouseEvent* event) {
  const QPoint p = PositionOf(*event);
  emit MouseDown(MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = PositionOf(*event);
  // A double click comes as a second MouseDown with ssDouble set, not as a separate signal.
  emit MouseDown(MouseButtonOf(event->button()), ShiftStateOf(*event, true), p.x(), p.y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = PositionOf(*event);
  emit MouseMove(ShiftStateOf(*event), p.x(), p.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = PositionOf(*event);
  emit MouseUp(MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
}

}  // namespace platform
