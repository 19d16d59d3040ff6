/*
 * Draws plain group boxes, those neither checkable nor flat, over the Fusion style: an etched
 * frame whose top lies half a caption height below the box top, broken around a caption at a fixed
 * left offset. subControlRect reports the frame, caption and contents rects from the same helpers
 * that painting uses, so layouts keep children inside the line and below the caption. Menu
 * separators that carry text are drawn and sized as if they had none. GroupBoxFrame,
 * GroupBoxCaption and GroupBoxInside rebuild a style option from a QGroupBox and ask the box's own
 * style, so callers get the geometry that box is painted with.
 */
#include "platform/style.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// TextShowMnemonic draws "&Name" with an underlined N and measures it without the ampersand, the
// same way CaptionOf measures the width.
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
// The frame line stays clear this far either side of the caption.
constexpr int kCaptionGap = 2;

// The caption is one line of the option's font high.
int CaptionHeight(const QStyleOption& option) { return option.fontMetrics.height(); }

// Box rect (0,0) 200 x 100 with a font 16 pixels high gives a frame of (0,8) 200 x 92, so the line
// runs through the middle of the caption.
QRect FrameOf(const QStyleOptionGroupBox& box) {
  return box.rect.adjusted(0, CaptionHeight(box) / 2, 0, 0);
}

// An empty title gives an empty rect, which painting and the contents rect treat as no caption;
// the caption starts at kCaptionLeft whatever option.textAlignment says.
QRect CaptionOf(const QStyleOptionGroupBox& box) {
  if (box.text.isEmpty()) return {};
  const int width = box.fontMetrics.size(Qt::TextShowMnemonic, box.text).width();
  return {box.rect.left() + WindowStyle::kCaptionLeft, box.rect.top(), width, CaptionHeight(box)};
}

QRect InsideOf(const QStyleOptionGroupBox& box) {
  const int line = WindowStyle::kFrameLineWidth;
  return FrameOf(box).adjusted(line, line, -line, -line);
}

// Fills from the box's current state the fields that IsPlainGroupBox and the rect helpers read,
// title, sub-controls and the flat feature, so they take the same branch as for the box's own
// painting.
QStyleOptionGroupBox OptionOf(const QGroupBox& box) {
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  option.lineWidth = 1;
  option.midLineWidth = 0;
  option.textAlignment = box.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (!box.title().isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
  return option;
}

// A separator's item without its text, or null when it is no separator with text.
std::optional<QStyleOptionMenuItem> PlainSeparator(const QStyleOption* option) {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!item || item->menuItemType != QStyleOptionMenuItem::Separator || item->text.isEmpty())
    return std::nullopt;
  // A copy, so the caller's option keeps its text; rect, palette and state are kept.
  QStyleOptionMenuItem plain = *item;
  plain.text.clear();
  return plain;
}

// Checkable and flat boxes, and options of another type, go to Fusion unchanged.
bool IsPlainGroupBox(const QStyleOptionComplex* option) {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  return box && !(box->subControls & QStyle::SC_GroupBoxCheckBox) &&
         !(box->features & QStyleOptionFrame::Flat);
}

}  // namespace

// Fusion underneath on every desktop, so that the controls measure the same
// everywhere the layouts are used.
WindowStyle::WindowStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
  if (hint == SH_GroupBox_TextLabelVerticalAlignment) return Qt::AlignVCenter;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl part, const QWidget* widget) const {
  // A box that is not plain gets every part from Fusion, so its frame and contents always match
  // each other.
  if (control != CC_GroupBox || !IsPlainGroupBox(option))
    return QProxyStyle::subControlRect(control, option, part, widget);
  const auto& box = *qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  switch (part) {
    case SC_GroupBoxFrame: return FrameOf(box);
    case SC_GroupBoxLabel: return CaptionOf(box);
    case SC_GroupBoxContents: {
      // What a layout of the box may fill: inside the line, below the caption.
      QRect inside = InsideOf(box);
      // Inside top 10 and caption bottom 15 give a contents top of 16; with no title the top stays
      // at the line.
      if (!box.text.isEmpty()) inside.setTop(std::max(inside.top(), CaptionOf(box).bottom() + 1));
      return inside;
    }
    // Any other part, such as the check box area, comes from Fusion.
    default: return QProxyStyle::subControlRect(control, option, part, widget);
  }
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  if (control != CC_GroupBox || !IsPlainGroupBox(option)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const auto& box = *qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  const QRect frame = FrameOf(box);
  const QRect caption = CaptionOf(box);

  // The etched line: a shadow rectangle and a light one a pixel inside and
  // below it, broken where the caption sits.
  painter->save();
  if (!caption.isEmpty()) {
    QRegion clip(box.rect);
    // Widening by kCaptionGap on each side stops the line two pixels short of the text at either
    // end.
    clip -= caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0);
    painter->setClipRegion(clip);
  }
  painter->setBrush(Qt::NoBrush);
  // Frame (0,8) 200 x 92 gives a Dark rectangle over columns 0 to 198 and a Light one over 1 to
  // 199, so both stay within the frame.
  const QRect outline = frame.adjusted(0, 0, -1, -1);
  painter->setPen(box.palette.color(QPalette::Dark));
  painter->drawRect(outline.adjusted(0, 0, -1, -1));
  painter->setPen(box.palette.color(QPalette::Light));
  painter->drawRect(outline.adjusted(1, 1, 0, 0));
  // Restoring drops the clip before the caption is drawn.
  painter->restore();

  if (!caption.isEmpty()) {
    // Without State_Enabled the text is drawn in the palette's disabled colours.
    drawItemText(painter, caption, kCaptionFlags, box.palette, box.state & State_Enabled,
                 box.text, QPalette::WindowText);
  }
}

void WindowStyle::drawControl(ControlElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  if (element == CE_MenuItem) {
    if (const auto plain = PlainSeparator(option)) {
      QProxyStyle::drawControl(element, &*plain, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

QSize WindowStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const {
  // Sizing uses the same stripped option as drawing, so the reserved height matches what is drawn.
  if (type == CT_MenuItem) {
    if (const auto plain = PlainSeparator(option))
      return QProxyStyle::sizeFromContents(type, &*plain, size, widget);
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect GroupBoxFrame(const QGroupBox& box) {
  const QStyleOptionGroupBox option = OptionOf(box);
  // Goes through box.style(), so the result is WindowStyle's only when that style is in effect for
  // the box.
  return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
}

QRect GroupBoxCaption(const QGroupBox& box) {
  const QStyleOptionGroupBox option = OptionOf(box);
  return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
}

// Unlike the contents rect, this does not move below the caption.
QRect GroupBoxInside(const QGroupBox& box) {
  const int line = WindowStyle::kFrameLineWidth;
  return GroupBoxFrame(box).adjusted(line, line, -line, -line);
}

}  // namespace platform
