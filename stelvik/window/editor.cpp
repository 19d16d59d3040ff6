// The outline editor: the handlers of the editing surfaces and of the popup
// menu, a state machine over the outline points (EditorState) that enters,
// moves, inserts and deletes points, closes the outline and opens it again.
#include "window/mainform.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "platform/cursor.h"
#include "platform/imagecontrol.h"
#include "shared/clearimage.h"
#include "stelvik/geometry.h"
#include "window/messages.h"

namespace stelvik {

// ---------------------------------------------------------------------------
// The editor

void TMainForm::SetPoint(platform::MouseButton button, platform::ShiftState, int X, int Y) {
  // A click outside the valid area is dropped before any state change.
  if (!InValidArea(X, Y)) return;
  uint8_t& state = doc_.EditorState;
  switch (button) {
    case platform::mbLeft:
      // On an existing dot: in the open outline a click always starts a move; in the closed one
      // the vertex mode chooses between move and delete, and Create on a dot does nothing.
      if (state == kEntering || state == kClosed) {
        const int32_t h = doc_.hitMap(X, Y);
        if (h != -1) {
          doc_.SelectedDot = h;
          if (state == kEntering) {
            state = kMovingOpen;
          } else if (SelectedVertexMode() == VertexMode::Move) {
            state = kMovingClosed;
          } else if (SelectedVertexMode() == VertexMode::Delete) {
            DeletePoint();
          }
        } else if (state == kEntering) {
          // A miss while entering appends a new point at the click.
          AddPoint(X, Y);
        } else if (SelectedVertexMode() == VertexMode::Create &&
                   HiddenImage->Canvas().Pixel(X, Y) != kWhite) {
          InsertPoint(X, Y);
        }
      } else if (state == kMovingOpen || state == kMovingClosed) {
        // A second left click during a move drops the selected dot at the click.
        DropPoint(X, Y);
      }
      return;
    case platform::mbRight:
      if (state == kEntering || state == kClosed || state == kBuilt) {
        // The menu's right edge at the click.
        const QPoint click = CurrentImage().mapToGlobal(QPoint(X, Y));
        // The menu is shifted left by its own width, e.g. a 120-pixel-wide menu opens 120 pixels
        // left of the pointer.
        PopupMenu->popup(click - QPoint(PopupMenu->sizeHint().width(), 0));
      } else if (state == kMovingOpen || state == kMovingClosed) {
        state = state == kMovingOpen ? kEntering : kClosed;  // the move is abandoned
        // The dot list is not changed during a move, so a redraw is enough to restore the picture.
        DrawLines(CurrentImage(), 2);
        DrawDots(CurrentImage());
      }
      return;
    case platform::mbMiddle:
      return;
  }
}

void TMainForm::AddPoint(int X, int Y) {
  DotList& dots = doc_.outline.dots;
  dots.AddDot(X, Y);
  const int32_t n = dots.Count();
  DrawLines(CurrentImage(), 0);
  DrawDots(CurrentImage());
  // The new point is appended first and then checked: index n-2 is tested against each i from 0 to
  // n-3 (with n=5, i is 0, 1 and 2). A -1 means a crossing, and DeleteOneClick removes the new
  // point again.
  for (int32_t i = 0; i <= n - 3; ++i) {
    if (DotLinesCross(dots, i, n - 2) == -1) {
      Refuse(doc_, kLinesCross);
      DeleteOneClick();
      return;
    }
  }
  // The dot is stamped into the hit map with index n-1 only once the check has passed.
  doc_.hitMap.Stamp({X, Y}, n - 1);
  UpdateExtremes(doc_.outline.Extremes, dots, X, Y);
  EnabledPopup(true);
  // Three points are the fewest that can be closed into an outline.
  if (n >= 3) FinishItem->setEnabled(true);
}

void TMainForm::DeletePoint() {
  DotList& dots = doc_.outline.dots;
  const int32_t s = doc_.SelectedDot;
  // The deleted dot is kept so that a deletion that makes segments cross can be undone by
  // reinserting it at the same index.
  const Point p = dots.GetDot(s);
  // A false return leaves the list, the hit map and the drawing untouched.
  if (!DeleteDotAt(dots, s, doc_.LanguageId)) return;
  if (SegmentsOfOutlineCross()) {
    MakeHitMap();
    DrawLines(CurrentImage(), 2);
    DrawDots(CurrentImage());
    Refuse(doc_, kLinesCross);
    dots.InsertDot(s, p.x, p.y);
    MakeHitMap();
    return;
  }
  MakeHitMap();
  // The hidden outline is redrawn only on success, so Create Dot's pixel test follows the new
  // shape.
  DrawHiddenOutline();
}

void TMainForm::InsertPoint(int X, int Y) {
  Point q{X, Y};
  const platform::Canvas& hidden = HiddenImage->Canvas();
  // This is a two-pass lookup: the pass with 0 only tests whether a position exists, and the pass
  // with 1 gives the index; any negative result abandons the insert.
  if (FindInsertPosition(hidden, doc_.hitMap, PointCount(), q, 0) == -1) return;
  const int32_t k = FindInsertPosition(hidden, doc_.hitMap, PointCount(), q, 1);
  if (k < 0) return;
  doc_.outline.dots.InsertDot(k, q.x, q.y);
  MakeHitMap();
}

void TMainForm::DropPoint(int X, int Y) {
  DotList& dots = doc_.outline.dots;
  // The point goes where the click is; the last pointer movement may have
  // been reported elsewhere.
  doc_.PointerPos = {X, Y};
  const int32_t s = doc_.SelectedDot;
  const Point p = dots.GetDot(s);
  // The move is applied first and then validated; each refusal below restores the old position p.
  dots.SetDot(s, X, Y);
  if (SegmentsOfOutlineCross()) {
    Refuse(doc_, kLinesCross);
    dots.SetDot(s, p.x, p.y);
    return;
  }
  // The hit map still holds the old positions, so a hit on another dot at the drop point refuses
  // the move; a hit on the selected dot itself is allowed.
  const int32_t h = doc_.hitMap(doc_.PointerPos);
  if (h != -1 && h != s) {
    Refuse(doc_, kDotTooNear);
    dots.SetDot(s, p.x, p.y);
    return;
  }
  MakeHitMap();
  DrawHiddenOutline();
  UpdateExtremes(doc_.outline.Extremes, dots, X, Y);
  // A drop returns to the state the move started from.
  doc_.EditorState = doc_.EditorState == kMovingOpen ? kEntering : kClosed;
}

void TMainForm::ImageMouseMove(platform::ShiftState, int X, int Y) {
  if (!InValidArea(X, Y)) return;
  PointX->setText(QString::number(X));
  PointY->setText(QString::number(Y));
  doc_.PointerPos = {X, Y};
  // In the editing states, lines and dots are redrawn with the pointer position just stored; the
  // other states only update the coordinate labels.
  switch (doc_.EditorState) {
    case kEntering: case kMovingOpen: case kClosed: case kMovingClosed:
      DrawLines(CurrentImage(), 2);
      DrawDots(CurrentImage());
      break;
    default:
      break;
  }
}

void TMainForm::FinishItemClick() {
  DotList& dots = doc_.outline.dots;
  if (doc_.EditorState != kEntering || dots.Count() < 3) return;
  // On a crossing close, the editor stays in entering and the last entered point is removed.
  if (CloseOutline(dots) == -1) {
    Refuse(doc_, kLinesCross);
    doc_.EditorState = kEntering;
    DeleteOneClick();
    return;
  }
  DrawLines(CurrentImage(), 0);
  DrawDots(CurrentImage());
  // The closed outline is drawn before the last dot is dropped from the list, so the picture shows
  // it closed while the list keeps only the entered points.
  dots.RemoveLastDot();
  SetImageCursors(platform::crCross);
  EnabledVertexMode(true);
  DrawHiddenOutline();
  FinishItem->setEnabled(false);
  DivideItem->setEnabled(true);
  doc_.EditorState = kClosed;
}

void TMainForm::ModifyItemClick() {
  if (doc_.EditorState != kBuilt) return;
  OutlineDocument& outline = doc_.outline;
  // The outline is reopened for vertex editing: the mesh lists and the last dot go, and the
  // entered points stay.
  outline.dots.RemoveLastDot();
  outline.vertices.ClearVertices();
  outline.edges.ClearEdges();
  outline.triangles.ClearTriangles();
  SetImageCursors(platform::crCross);
  EnabledVertexMode(true);
  DrawHiddenOutline();
  DivideItem->setEnabled(true);
  TransferItem->setEnabled(false);
  doc_.EditorState = kClosed;
  ModifyItem->setEnabled(false);
}

void TMainForm::DeleteOneClick() {
  OutlineDocument& outline = doc_.outline;
  if (doc_.EditorState == kBuilding) return;
  // A closed outline must keep at least three points, so at three or fewer the delete is refused.
  if (doc_.EditorState == kClosed && outline.dots.Count() <= 3) {
    Refuse(doc_, kCannotDelete);
    return;
  }
  outline.dots.RemoveLastDot();
  if (doc_.EditorState == kBuilt) {
    // The first removal took the closing copy: the last point goes too, and the cap.
    outline.dots.RemoveLastDot();
    outline.ridges.ClearRidges();
    outline.vertices.ClearVertices();
    outline.edges.ClearEdges();
    outline.triangles.ClearTriangles();
  }
  // Every delete that gets this far reopens the outline for entering, even from the closed or
  // built state.
  doc_.EditorState = kEntering;
  MakeHitMap();
  RepaintBackground(CurrentImage());
  SetImageCursors(platform::crDefault);
  DrawLines(CurrentImage(), 0);
  DrawDots(CurrentImage());
  EnabledVertexMode(false);
  const int32_t n = outline.dots.Count();
  // The popup is disabled only once no point remains; Finish is enabled from three points on.
  if (n == 0) EnabledPopup(false);
  FinishItem->setEnabled(n >= 3);
  TransferItem->setEnabled(false);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  SetSimplePanel(false);
}

void TMainForm::DeleteAllClick() {
  // Refused during a build, since the worker is still using the outline's lists.
  if (doc_.EditorState == kBuilding) return;
  RepaintBackground(CurrentImage());
  doc_.hitMap.ClearEntries();
  ClearAllLists(doc_.outline);
  SetImageCursors(platform::crDefault);
  EnabledPopup(false);
  EnabledVertexMode(false);
  TransferItem->setEnabled(false);
  FinishItem->setEnabled(false);
  doc_.EditorState = kEntering;
  shared::ClearImage(*HiddenImage, kBlack);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  SetSimplePanel(false);
}

}  // namespace stelvik
