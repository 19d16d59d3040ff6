/*
 * Drives a ScrollBar with synthetic input aimed where its style lays out its parts. StyleOption
 * rebuilds the option the bar hands its style, and PartRect asks the style for one part's
 * rectangle from that option, so clicks land on the arrows, the trough and the thumb wherever the
 * current style puts them. Mouse input goes through QTest, while key and wheel events are sent
 * straight to the bar.
 */
#include "testing/scroll.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QtTest/QTest>

namespace platform::test {

namespace {

// What the bar hands its style when it paints itself.
QStyleOptionSlider StyleOption(const ScrollBar& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.subControls = QStyle::SC_None;
  option.activeSubControls = QStyle::SC_None;
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  // sliderPosition, not value, places the thumb where the bar currently draws it.
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.upsideDown = bar.invertedAppearance();
  if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  return option;
}

// Length along the bar's axis, and a point at `along` on the axis through
// the middle of `rect`.
int Along(const ScrollBar& bar, QPoint p) { return bar.orientation() == Qt::Horizontal ? p.x() : p.y(); }
QPoint OnAxis(const ScrollBar& bar, const QRect& rect, int along) {
  const QPoint centre = rect.center();
  return bar.orientation() == Qt::Horizontal ? QPoint(along, centre.y()) : QPoint(centre.x(), along);
}

}  // namespace

QRect PartRect(const ScrollBar& bar, QStyle::SubControl part) {
  const QStyleOptionSlider option = StyleOption(bar);
  // An empty rectangle means the part has no room in the current layout.
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

void ClickArrow(ScrollBar& bar, Toward toward, int clicks) {
  const QStyle::SubControl arrow =
      toward == Toward::Min ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
  // The rectangle is read again for each click. Each click is one press and one release, and so
  // gives one line step and one end of scroll.
  for (int i = 0; i < clicks; ++i)
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, PartRect(bar, arrow).center());
}

bool ClickTrough(ScrollBar& bar, Toward toward) {
  const QRect trough = PartRect(
      bar, toward == Toward::Min ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarAddPage);
  // When the thumb touches that end, the page part has no pixels and nothing can be clicked.
  if (trough.isEmpty()) return false;
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, trough.center());
  return true;
}

void PressKey(ScrollBar& bar, Qt::Key key, int repeats) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&bar, &press);
  for (int i = 0; i < repeats; ++i) {
    // Held keys repeat as release and press pairs marked as repeats.
    QKeyEvent repeatRelease(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
    QKeyEvent repeatPress(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&bar, &repeatRelease);
    QApplication::sendEvent(&bar, &repeatPress);
  }
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&bar, &release);
}

void DragThumb(ScrollBar& bar, int position, int steps) {
  const QRect thumb = PartRect(bar, QStyle::SC_ScrollBarSlider);
  const QRect groove = PartRect(bar, QStyle::SC_ScrollBarGroove);
  const bool horizontal = bar.orientation() == Qt::Horizontal;
  const int thumbLength = horizontal ? thumb.width() : thumb.height();
  const int grooveStart = Along(bar, groove.topLeft());
  const int grooveLength = horizontal ? groove.width() : groove.height();
  // The bar maps the thumb's leading edge to a position over the span the
  // thumb can travel; the pointer keeps its offset into the thumb.
  const int span = grooveLength - thumbLength;
  const int grabbed = Along(bar, thumb.center());
  const int offset = grabbed - Along(bar, thumb.topLeft());
  const int target = grooveStart + offset +
                     QStyle::sliderPositionFromValue(bar.minimum(), bar.maximum(), position, span,
                                                     bar.invertedAppearance());
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, OnAxis(bar, thumb, grabbed));
  // At least one move, so that a count of zero or below does not divide by zero.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i)
    QTest::mouseMove(&bar, OnAxis(bar, thumb, grabbed + (target - grabbed) * i / steps));
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, OnAxis(bar, thumb, target));
}

void TurnWheel(ScrollBar& bar, Toward toward) {
  const QPointF at = QRectF(bar.rect()).center();
  // 120 is one wheel notch in Qt's eighths of a degree. A positive y delta, away from the user,
  // scrolls toward the minimum.
  const int notch = toward == Toward::Min ? 120 : -120;
  // The last argument says the delta is not inverted.
  QWheelEvent wheel(at, bar.mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&bar, &wheel);
}

}  // namespace platform::test
