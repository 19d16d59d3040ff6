#pragma once
// A scroll bar with the events the programs' handlers are written for.
//
// Scroll: raised for every scroll action of the user, before the position
// changes, with the action's code and the position it leads to; the handler
// may change that position, and the bar takes the one it leaves (kept within
// Min..Max). The mouse button or key that ends an action, when let go, raises
// one more Scroll with scEndScroll and the position as it stands. Positions
// set by code raise no Scroll.
//
// Change: raised whenever the position changes, by the user or by code
// (SetPosition, SetMin, SetMax, SetParams), after the change; not raised by
// SetPositionSilently.
//
// User input and its codes: an arrow clicked: scLineUp toward Min,
// scLineDown toward Max; the keys Left and Up: scLineUp, Right and Down:
// scLineDown, whatever the bar's orientation; the trough clicked, Page Up / Page Down:
// scPageUp, scPageDown; Home, End: scTop, scBottom; the thumb dragged: scTrack
// at every move, then scPosition when it is let go; a wheel notch: scLineUp
// (away from the user) or scLineDown, each notch followed by scEndScroll.
// A held arrow, trough or key repeats its code; the end of the scroll comes
// once, when it is let go.

#include <QScrollBar>

namespace platform {

// The numbers are the system's own.
enum ScrollCode {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scPosition = 4,
  scTrack = 5,
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8,
};

class ScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  // Range 0..100, position 0, small and large change 1, a tab stop.
  explicit ScrollBar(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Position() const { return value(); }
  int SmallChange() const { return singleStep(); }
  int LargeChange() const { return pageStep(); }

  // Each keeps Min <= Position <= Max, moving the position into the range
  // when it falls outside (SetMin and SetMax move the other end along when
  // they cross it), and raises Change when the position moved.
  void SetMin(int min) { setMinimum(min); }
  void SetMax(int max) { setMaximum(max); }
  void SetPosition(int position) { setValue(position); }
  void SetParams(int position, int min, int max);
  // Moves the position (kept within the range) without raising Change.
  void SetPositionSilently(int position);

  void SetSmallChange(int change) { setSingleStep(change); }
  void SetLargeChange(int change) { setPageStep(change); }
  // Whether Tab reaches the bar; a bar that is a tab stop takes the focus on
  // a click too, one that is not never takes it.
  void SetTabStop(bool tabStop);

 signals:
  // Connect directly (the default for objects of one thread): the handler
  // writes through the reference.
  void Scroll(platform::ScrollCode scrollCode, int& scrollPos);
  void Change();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ActionTriggered(int action);
  void ThumbReleased();
  // Raises Scroll and returns the position the handler left, within the range.
  int RaiseScroll(ScrollCode code, int position);
  void EndScroll();

  bool scrollPending_ = false;  // an action since the last end of scroll
  bool silent_ = false;
  int wheelRemainder_ = 0;
};

}  // namespace platform
