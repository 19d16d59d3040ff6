/*
 * Forwards mouse releases and typed characters as signals, each after the check box's own handler
 * has run.
 */
#include "window/reversebox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace morvane {

ReverseBox::ReverseBox(QWidget* parent) : QCheckBox(parent) {}

void ReverseBox::mouseReleaseEvent(QMouseEvent* event) {
  QCheckBox::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  emit MouseUp(platform::MouseButtonOf(event->button()), platform::ShiftStateOf(*event), at.x(),
               at.y());
}

void ReverseBox::keyPressEvent(QKeyEvent* event) {
  QCheckBox::keyPressEvent(event);
  // Keys that type nothing, such as the arrows, raise no signal.
  if (event->key() != Qt::Key_Space && !event->text().isEmpty()) emit KeyPress(event->text().front());
}

void ReverseBox::keyReleaseEvent(QKeyEvent* event) {
  QCheckBox::keyReleaseEvent(event);
  // Auto-repeats of a held space are skipped, so one hold gives one KeyPress.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) emit KeyPress(QChar(' '));
}

}  // namespace morvane
