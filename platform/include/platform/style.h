#pragma once
// The one look of the programs' windows, over the desktop's own style:
// - a group box draws its caption on its frame's top line, 8 pixels from the
//   left, and the frame's top is half the caption's height below the box's
//   top (with or without a caption), so that controls placed in box
//   coordinates sit inside the frame below its caption;
// - a menu separator is a plain line, whatever text its item carries.
// The application object installs it; the programs lay their boxes out by it.

#include <QProxyStyle>
#include <QRect>

class QGroupBox;

namespace platform {

class WindowStyle : public QProxyStyle {
 public:
  WindowStyle();

  // Where a group box's caption starts, from the box's left.
  static constexpr int kCaptionLeft = 8;
  // The frame is an etched line: a shadow line and a light line inside it.
  static constexpr int kFrameLineWidth = 2;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl part, const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
};

// A group box's frame rectangle (the outer edge of its line), its caption's
// rectangle (empty without a caption) and the area inside the frame line, in
// the box's coordinates, as the box's style lays them out.
QRect GroupBoxFrame(const QGroupBox& box);
QRect GroupBoxCaption(const QGroupBox& box);
QRect GroupBoxInside(const QGroupBox& box);

}  // namespace platform
