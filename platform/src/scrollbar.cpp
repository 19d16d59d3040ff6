#include "platform/scrollbar.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
  setRange(0, 100);
  setSingleStep(1);
  setPageStep(1);
  SetTabStop(true);
  // Its menu (scroll here, top, bottom) would scroll with no end of scroll.
  setContextMenuPolicy(Qt::PreventContextMenu);
  connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::ActionTriggered);
  connect(this, &QAbstractSlider::sliderReleased, this, &ScrollBar::ThumbReleased);
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    if (!silent_) emit Change();
  });
}

void ScrollBar::SetParams(int position, int min, int max) {
  // One Change at most, for the final position.
  const int before = value();
  silent_ = true;
  setRange(min, max);
  setValue(position);
  silent_ = false;
  if (value() != before) emit Change();
}

void ScrollBar::SetPositionSilently(int position) {
  silent_ = true;
  setValue(position);
  silent_ = false;
}

void ScrollBar::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus); }

int ScrollBar::RaiseScroll(ScrollCode code, int position) {
  emit Scroll(code, position);
  return std::clamp(position, minimum(), maximum());
}

// Qt announces each action after moving the slider position and before the
// value follows it: the handler's position becomes the slider position, and
// Qt then applies it as the value.
void ScrollBar::ActionTriggered(int action) {
  ScrollCode code;
  switch (action) {
    case SliderSingleStepSub: code = scLineUp; break;
    case SliderSingleStepAdd: code = scLineDown; break;
    case SliderPageStepSub: code = scPageUp; break;
    case SliderPageStepAdd: code = scPageDown; break;
    case SliderToMinimum: code = scTop; break;
    case SliderToMaximum: code = scBottom; break;
    case SliderMove: code = scTrack; break;
    default: return;
  }
  scrollPending_ = true;
  setSliderPosition(RaiseScroll(code, sliderPosition()));
}

void ScrollBar::ThumbReleased() {
  scrollPending_ = true;
  setValue(RaiseScroll(scPosition, sliderPosition()));
}

void ScrollBar::EndScroll() {
  scrollPending_ = false;
  setValue(RaiseScroll(scEndScroll, value()));
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  QScrollBar::mouseReleaseEvent(event);
  if (scrollPending_ && event->buttons() == Qt::NoButton) EndScroll();
}

// Qt's own key map depends on orientation and inverts some keys for scroll
// bars; the bar's keys always scroll this way.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(event); return;
  }
  triggerAction(action);
  event->accept();
}

void ScrollBar::keyReleaseEvent(QKeyEvent* event) {
  QScrollBar::keyReleaseEvent(event);
  if (scrollPending_ && !event->isAutoRepeat()) EndScroll();
}

// A notch (120 units) is one line; each notch is a whole scroll.
void ScrollBar::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  wheelRemainder_ += delta.y() != 0 ? delta.y() : delta.x();
  while (wheelRemainder_ >= 120 || wheelRemainder_ <= -120) {
    const bool away = wheelRemainder_ > 0;
    wheelRemainder_ += away ? -120 : 120;
    triggerAction(away ? SliderSingleStepSub : SliderSingleStepAdd);
    EndScroll();
  }
  event->accept();
}

}  // namespace platform
