/*
 * Draws each pad's glyph into a transparent 24-pixel icon and turns the button's presses and moves
 * into signals in its own coordinates, after the base button has handled them. Mouse tracking
 * makes moves arrive with no button held.
 */
#include "window/padbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace morvane {

namespace {

// An arrow head at `tip`, pointing along (dx, dy), each a unit step.
void ArrowHead(QPainter& painter, QPointF tip, QPointF along) {
  const QPointF side(-along.y(), along.x());
  // The side vector is `along` turned a quarter turn. For along (1, 0), side is (0, 1) and the
  // corners are tip, tip + (-4, 3) and tip + (-4, -3).
  const QPointF points[] = {tip, tip - 4 * along + 3 * side, tip - 4 * along - 3 * side};
  painter.drawPolygon(points, 3);
}

// Pan: arrows to the four sides. Rotate: a circle of arrows, turned for the
// XZ pad.
QPixmap DrawGlyph(PadButton::Glyph glyph) {
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::black);
  const QPointF centre(kSize / 2.0, kSize / 2.0);
  if (glyph == PadButton::Glyph::Pan) {
    for (QPointF along : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
      painter.drawLine(centre, centre + 10 * along);
      ArrowHead(painter, centre + 11 * along, along);
    }
    return pixmap;
  }
  // The XZ glyph is the XY glyph turned 90 degrees about the centre.
  const qreal turn = glyph == PadButton::Glyph::RotateXY ? 0 : 90;
  painter.translate(centre);
  painter.rotate(turn);
  painter.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree: two 120-degree arcs, starting at 30 and at 210 degrees,
  // leave two gaps of 60 degrees in the circle.
  painter.drawArc(QRectF(-8, -8, 16, 16), 30 * 16, 120 * 16);
  painter.drawArc(QRectF(-8, -8, 16, 16), 210 * 16, 120 * 16);
  painter.setBrush(Qt::black);
  ArrowHead(painter, QPointF(-7, -4), QPointF(-0.5, 0.87));
  ArrowHead(painter, QPointF(7, 4), QPointF(0.5, -0.87));
  return pixmap;
}

}  // namespace

PadButton::PadButton(Glyph glyph, QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setIcon(DrawGlyph(glyph));
  setIconSize(QSize(24, 24));
}

void PadButton::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  emit MouseDown(platform::MouseButtonOf(event->button()), platform::ShiftStateOf(*event), at.x(),
                 at.y());
}

void PadButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  emit MouseMove(platform::ShiftStateOf(*event), at.x(), at.y());
}

}  // namespace morvane
