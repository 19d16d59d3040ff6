/*
 * Test helpers that read window titles as the X server holds them, activate windows, move the
 * mouse and look for layout faults. LayoutCheck walks a widget tree depth first. Container checks
 * each visible child of a container against the container's inner rect, any group box caption and
 * every later sibling, then hands the child to Control. Control picks a check by type: it recurses
 * into group boxes, tab pages and bare QWidget containers, and checks that texts fit in labels,
 * buttons and item view rows. Each fault is collected as "name: description" in faults, which
 * LayoutFaults returns.
 */
#include "testing/desktop.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest/QTest>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/style.h"

namespace platform::test {

namespace {

// ---------------------------------------------------------------------------
// The X server's view of a window

struct FreeReply {
  // xcb replies are malloc-allocated, so they are released with free.
  void operator()(void* reply) const { std::free(reply); }
};

// Each call is a blocking round trip; only_if_exists is 0, so an unknown name is created, and a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's _NET_WM_NAME as the X server holds it. The request follows
// every request Qt made before on the same connection, so a title set before
// is there.
std::string XWindowName(xcb_connection_t* connection, xcb_window_t window) {
  // At most 1024 32-bit units, 4096 bytes, are fetched, so a longer title comes back cut short.
  const auto cookie = xcb_get_property(connection, 0, window, Atom(connection, "_NET_WM_NAME"),
                                       Atom(connection, "UTF8_STRING"), 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
      xcb_get_property_reply(connection, cookie, nullptr));
  // A failed request, for instance on a window already gone, gives an empty string.
  if (!reply) return {};
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(text, size_t(xcb_get_property_value_length(reply.get())));
}

// ---------------------------------------------------------------------------
// Layout faults

std::string NameOf(const QWidget& widget) {
  // The object name when set, else the class name such as "QPushButton".
  const QString name = widget.objectName();
  return (name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name)
      .toStdString();
}

// A rect at (10, 20) sized 80 by 24 reads "(10, 20) 80 x 24".
std::string Text(const QRect& rect) {
  return "(" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ") " +
         std::to_string(rect.width()) + " x " + std::to_string(rect.height());
}

bool IsPlainWidget(const QWidget& widget) {
  // Only an exact QWidget counts; a QFrame or other subclass with no branch of its own in Control
  // has its children left unchecked.
  return widget.metaObject() == &QWidget::staticMetaObject;
}

// The controls of a container: its child widgets that are no windows and
// were not hidden on purpose.
std::vector<const QWidget*> ControlsOf(const QWidget& container) {
  std::vector<const QWidget*> controls;
  for (const QObject* child : container.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    // isHidden rather than isVisible: children hidden explicitly are skipped, while those
    // invisible only because the window is not shown yet are still checked.
    if (widget && !widget->isWindow() && !widget->isHidden()) controls.push_back(widget);
  }
  return controls;
}

class LayoutCheck {
 public:
  std::vector<std::string> faults;

  void Container(const QWidget& container, const QRect& inside) {
    const std::vector<const QWidget*> controls = ControlsOf(container);
    const auto* box = qobject_cast<const QGroupBox*>(&container);
    // Outside a group box the caption is a null rect, which intersects nothing.
    const QRect caption = box ? GroupBoxCaption(*box) : QRect();
    for (size_t i = 0; i < controls.size(); ++i) {
      const QWidget& control = *controls[i];
      const QRect at = control.geometry();
      // Containment is in the parent's coordinates and lets a child touch the edges.
      if (!inside.contains(at)) {
        Fault(control, Text(at) + (box ? " is not inside the frame line of " : " leaves ") +
                           NameOf(container) + " " + Text(inside));
      }
      if (caption.intersects(at))
        Fault(control, Text(at) + " overlaps the caption of " + NameOf(container) + " " + Text(caption));
      // Starting at i + 1 tests each pair once, so an overlap is reported only under the earlier
      // child.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const QRect other = controls[j]->geometry();
        if (at.intersects(other))
          Fault(control, Text(at) + " overlaps " + NameOf(*controls[j]) + " " + Text(other));
      }
      Control(control);
    }
  }

  void Control(const QWidget& control) {
    // Group boxes and tab widgets come before the bare QWidget test, and types matching no branch
    // get no check.
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
      const QRect caption = GroupBoxCaption(*box);
      const QRect inside = GroupBoxInside(*box);
      // This is reported even when the box has no children.
      if (!caption.isEmpty() && caption.right() > inside.right())
        Fault(control, "caption \"" + box->title().toStdString() + "\" runs past the frame");
      Container(control, inside);
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(&control)) {
      Tabs(*tabs);
    } else if (IsPlainWidget(control)) {
      Container(control, control.rect());
    } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
      Label(*label);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
      Button(*button);
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&control)) {
      Rows(*view);
    }
  }

 private:
  void Fault(const QWidget& control, const std::string& what) {
    faults.push_back(NameOf(control) + ": " + what);
  }

  void Fits(const QWidget& control, const QString& text, QSize needed, QRect room) {
    // Both sizes must fit; an exact fit passes.
    if (needed.width() <= room.width() && needed.height() <= room.height()) return;
    Fault(control, "\"" + text.toStdString() + "\" needs " + std::to_string(needed.width()) +
                       " x " + std::to_string(needed.height()) + " pixels, has " +
                       std::to_string(room.width()) + " x " + std::to_string(room.height()));
  }

  void Label(const QLabel& label) {
    // Wrapping labels are skipped, as a one-line measure says nothing about them.
    if (label.text().isEmpty() || label.wordWrap()) return;
    // With flags 0 every ampersand is measured as a character.
    const int flags = label.buddy() ? Qt::TextShowMnemonic : 0;  // else '&' shows as it is
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    Fits(label, label.text(), label.fontMetrics().size(flags, label.text()), room);
  }

  void Button(const QAbstractButton& button) {
    if (button.text().isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button))
      contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(&button))
      contents = QStyle::SE_CheckBoxContents;
    else if (!qobject_cast<const QPushButton*>(&button))
      return;
    // The style's contents rect for that button kind, from an option holding the button's rect,
    // font, state and text.
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    Fits(button, button.text(), button.fontMetrics().size(Qt::TextShowMnemonic, button.text()),
         room);
  }

  // A row holds its text between the item's text margins, one line of the
  // view's font high.
  void Rows(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    // A focus frame metric of 2 gives 3 pixels each side, so text 100 pixels wide needs 106.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const QFontMetrics metrics = view.fontMetrics();
    const int width = view.viewport()->width();
    // Only column 0 of the rows directly under the root index is measured, each against the whole
    // viewport width.
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
      const QModelIndex index = model->index(row, 0, view.rootIndex());
      const QString text = index.data().toString();
      const QSize needed(metrics.horizontalAdvance(text) + 2 * margin, metrics.height());
      // The room is as high as the row's visual rect.
      Fits(view, text, needed, {0, 0, width, view.visualRect(index).height()});
    }
  }

  void Tabs(const QTabWidget& tabs) {
    const QTabBar& bar = *tabs.tabBar();
    // The bar's size hint is the width that all tabs need side by side.
    if (bar.sizeHint().width() > tabs.width()) {
      Fault(tabs, "the tabs need " + std::to_string(bar.sizeHint().width()) +
                      " pixels side by side, have " + std::to_string(tabs.width()));
    }
    for (int i = 0; i < tabs.count(); ++i) {
      const QWidget* page = tabs.widget(i);
      // Every page takes the size of the stack; only the current one is laid out.
      const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
      // A page outside a stack is checked against its own rect.
      Container(*page, stack ? stack->rect() : page->rect());
    }
  }
};

}  // namespace

bool OnOffscreenPlatform() {
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// On X11 the title is read back from the server rather than from Qt; with no native window, or one
// not visible, the result is empty.
std::string ShownTitle(const QWidget& window) {
  const QWindow* handle = window.window()->windowHandle();
  if (!handle || !handle->isVisible()) return {};
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // Without the X11 native interface, Qt's own title is used.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
      return XWindowName(x11->connection(), xcb_window_t(handle->winId()));
  }
  return handle->title().toStdString();
}

std::vector<std::string> XServerWindowTitles() {
  std::vector<std::string> titles;
  // Empty on any platform but xcb.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return titles;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return titles;
  xcb_connection_t* connection = x11->connection();
  // Only the first screen's root is queried, and only its direct children are listed, with an
  // empty string for each unnamed one.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  std::unique_ptr<xcb_query_tree_reply_t, FreeReply> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
  if (!tree) return titles;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    titles.push_back(XWindowName(connection, children[i]));
  return titles;
}

bool Activate(QWidget& window) {
  if (!window.isVisible()) window.show();
  window.activateWindow();
  // True if the window became active within QTest's default timeout.
  return QTest::qWaitForWindowActive(&window);
}

void MoveMouse(QWidget& widget, QPoint pos) {
  // With a button held Qt Test sends the move to the widget at once; without
  // one it would move the screen's pointer, which an X server reports later.
  if (QTestPrivate::qtestMouseButtons != Qt::NoButton) {
    QTest::mouseMove(&widget, pos);
    return;
  }
  QWidget* window = widget.window();
  // The point is mapped to the top-level window, as the move goes to its native window.
  QTest::mouseMove(window->windowHandle(), widget.mapTo(window, pos));
}

std::vector<std::string> LayoutFaults(const QWidget& window) {
  LayoutCheck check;
  const auto* main = qobject_cast<const QMainWindow*>(&window);
  // For a main window only the central widget is checked, so bars and docks around it are left
  // out.
  const QWidget& top = main && main->centralWidget() ? *main->centralWidget() : window;
  // The top widget is the outermost container, checked against its full rect.
  check.Container(top, top.rect());
  return check.faults;
}

bool LiesOver(const QWidget& box, const QWidget& owner) {
  const QWidget* parent = box.parentWidget();
  // True when box's parent widget is in owner's window and the centre of box's frame lies within
  // that window's frame; for a top-level box both frames are in screen coordinates.
  return parent && parent->window() == owner.window() &&
         owner.window()->frameGeometry().contains(box.frameGeometry().center());
}

}  // namespace platform::test
