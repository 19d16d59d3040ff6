// The object list dialog of the deformer's Object menu, on the stand-in
// modeler's sample with the objects "b" (a cube), "a" (a column) and "B" (a
// pyramid), in that order.

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file.h"
#include "platform/scrollbar.h"
#include "shared/modelreader.h"
#include "window/objectlist.h"
#include "window_fixture.h"

namespace {

using namespace morvane;
using platform::MsgResult;
using window_driver::ModalScript;
using window_driver::WaitFor;

class ObjectList : public MainWindow {
 protected:
  // Runs Change Object with `answer` acting in the dialog.
  void ChangeObject(std::function<void(TObjectForm&)> answer) {
    bool answered = false;
    ModalScript script({[&](QWidget* window) {
      auto* dialog = qobject_cast<TObjectForm*>(window);
      ASSERT_NE(dialog, nullptr);
      answered = true;
      answer(*dialog);
    }});
    Click(form->ObjectMenu, form->ChangeObjItem);
    EXPECT_TRUE(answered);
  }
  // Waits for the re-import with another current object.
  void WaitForObject(const QString& counts) {
    ASSERT_TRUE(WaitFor([&] {
      return form->StatusText->text() == counts && !Exists("Mvout.tmp") &&
             Idle();
    })) << form->StatusText->text().toStdString();
  }
  // The model handed back to the modeler, as the reader sees it.
  shared::ModelState HandedBack() const {
    shared::ModelState read;
    platform::File lod;
    EXPECT_TRUE(lod.OpenExisting(In("kvxin.lod"), platform::kOpenRead));
    EXPECT_EQ(shared::ReadModel(lod, read), shared::kSuccess);
    return read;
  }
  // The next control that Tab reaches.
  static QWidget* NextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled()))
      next = next->nextInFocusChain();
    return next;
  }
  static QStringList Items(const TObjectForm& dialog) {
    QStringList items;
    for (int i = 0; i < dialog.ObjectListBox->count(); ++i) items << dialog.ObjectListBox->item(i)->text();
    return items;
  }
  static QPoint ItemCentre(const TObjectForm& dialog, int row) {
    return dialog.ObjectListBox->visualItemRect(dialog.ObjectListBox->item(row)).center();
  }
  static void ClickItem(TObjectForm& dialog, int row) {
    QTest::mouseClick(dialog.ObjectListBox->viewport(), Qt::LeftButton, {}, ItemCentre(dialog, row));
  }
  // A double click as the platform delivers it: press and release, then the
  // second press as a double click, and its release.
  static void DoubleClickItem(TObjectForm& dialog, int row) {
    QWidget* viewport = dialog.ObjectListBox->viewport();
    const QPoint at = ItemCentre(dialog, row);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  }
};

TEST_F(ObjectList, TheDialogListsTheObjectsInNumberOrder) {
  OpenWithSample();
  ChangeObject([this](TObjectForm& dialog) {
    EXPECT_EQ(platform::test::ShownTitle(dialog), "Change Object");
    EXPECT_TRUE(platform::test::LiesOver(dialog, *form));
    EXPECT_EQ(dialog.size(), QSize(177, 241));
    EXPECT_EQ(dialog.ObjectListBox->geometry(), QRect(0, 0, 177, 145));
    EXPECT_EQ(dialog.ObjectListBox->selectionMode(), QAbstractItemView::SingleSelection);
    // Rows of 12 pixels, or of a line of the font where that is more.
    EXPECT_EQ(dialog.ObjectListBox->visualItemRect(dialog.ObjectListBox->item(0)).height(),
              std::max(12, dialog.ObjectListBox->fontMetrics().height()));
    EXPECT_EQ(dialog.SortGroupBox->geometry(), QRect(0, 152, 177, 57));
    EXPECT_EQ(dialog.SortGroupBox->title(), "Order of list");
    EXPECT_EQ(dialog.NumSort->text(), "Numerical");
    EXPECT_EQ(dialog.DicSort->text(), "Alphabetical");
    EXPECT_EQ(dialog.OKButton->geometry(), QRect(0, 216, 65, 25));
    EXPECT_EQ(dialog.OKButton->text(), "OK");
    EXPECT_EQ(dialog.CancelButton->geometry(), QRect(112, 216, 65, 25));
    EXPECT_EQ(dialog.CancelButton->text(), "Cancel");
    EXPECT_EQ(NextTabStop(dialog.OKButton), dialog.ObjectListBox);
    EXPECT_EQ(NextTabStop(dialog.ObjectListBox), dialog.CancelButton);
    EXPECT_EQ(NextTabStop(dialog.CancelButton), dialog.NumSort);
    EXPECT_TRUE(dialog.NumSort->isChecked());
    EXPECT_EQ(Items(dialog), QStringList({"b", "a", "B"}));
    EXPECT_EQ(dialog.ObjectListBox->currentRow(), 0);
    EXPECT_THAT(platform::test::LayoutFaults(dialog), ::testing::IsEmpty());
    QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
  });
  EXPECT_EQ(Model().objectOrder, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_FALSE(Exists("Mvout.tmp"));
  EXPECT_EQ(form->StatusText->text(), "b  F:12 V:8");
}

TEST_F(ObjectList, JapaneseTextsInAJapaneseLocale) {
  OpenWithSample("ja_JP.UTF-8");
  ChangeObject([](TObjectForm& dialog) {
    EXPECT_EQ(platform::test::ShownTitle(dialog), "オブジェクトの変更");
    EXPECT_EQ(dialog.SortGroupBox->title(), QString::fromUtf8("リストの順番"));
    EXPECT_EQ(dialog.NumSort->text(), QString::fromUtf8("オブジェクト番号順"));
    EXPECT_EQ(dialog.DicSort->text(), QString::fromUtf8("アルファベット順"));
    EXPECT_EQ(dialog.OKButton->text(), "OK");
    EXPECT_EQ(dialog.CancelButton->text(), QString::fromUtf8("キャンセル"));
    EXPECT_THAT(platform::test::LayoutFaults(dialog), ::testing::IsEmpty());
    dialog.close();  // the close box: nothing happens
  });
  EXPECT_EQ(form->StatusText->text(), "b  F:12 V:8");
}

// Alphabetical lists B, a, b with b selected and the order list 2, 1, 0;
// choosing B with OK switches to object 2 and the bars start afresh. The
// twist of b was written into the working file on the way: choosing b
// again by a double click brings it back.
TEST_F(ObjectList, AnotherObjectChosenBecomesCurrent) {
  OpenWithSample();
  ScrollTo(form->TwisterScrollBar, 45);
  QTest::mouseClick(form->YRadioButton, Qt::LeftButton);
  QTest::mouseClick(form->XRadioButton, Qt::LeftButton);
  ASSERT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 45);
  const Vertices twistedB = Model().vertices;

  ChangeObject([&](TObjectForm& dialog) {
    QTest::mouseClick(dialog.DicSort, Qt::LeftButton);
    EXPECT_EQ(Items(dialog), QStringList({"B", "a", "b"}));
    EXPECT_EQ(dialog.ObjectListBox->currentRow(), 2);
    EXPECT_EQ(Model().objectOrder, (std::vector<int32_t>{2, 1, 0}));
    ClickItem(dialog, 0);
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
  });
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(form->TwisterLabel->text(), "0");
  EXPECT_TRUE(AtDefaults(kAppliedSettings));
  WaitForObject("B  F:6 V:5");
  EXPECT_EQ(Model().currentObject, 2);
  // The first twist of B deforms by the whole bar value.
  const Vertices pyramid = Model().baseVertices;
  ScrollTo(form->TwisterScrollBar, 10);
  EXPECT_EQ(Model().vertices, Twisted(pyramid, kAxisX, 10, 0));

  // The dialog opens in number order again, B selected.
  ChangeObject([](TObjectForm& dialog) {
    EXPECT_TRUE(dialog.NumSort->isChecked());
    EXPECT_EQ(Items(dialog), QStringList({"b", "a", "B"}));
    EXPECT_EQ(dialog.ObjectListBox->currentRow(), 2);
    DoubleClickItem(dialog, 0);
  });
  WaitForObject("b  F:12 V:8");
  EXPECT_EQ(Model().vertices, twistedB);

  ModalScript transfer({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->TransferItem);
  const shared::ModelState handedBack = HandedBack();
  EXPECT_EQ(handedBack.currentObject, 0);
  EXPECT_EQ(handedBack.vertices, twistedB);
}

// The user's selection is replaced by the current object's entry when the
// order changes; choosing the current object with OK changes nothing, not
// even the bars.
TEST_F(ObjectList, ChoosingTheCurrentObjectChangesNothing) {
  OpenWithSample("en_US.UTF-8", /*v91=*/true);
  ScrollTo(form->TwisterScrollBar, 30);
  ChangeObject([](TObjectForm& dialog) {
    ClickItem(dialog, 1);
    EXPECT_EQ(dialog.ObjectListBox->currentRow(), 1);
    QTest::mouseClick(dialog.DicSort, Qt::LeftButton);
    EXPECT_EQ(dialog.ObjectListBox->currentRow(), 2);  // b
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
  });
  EXPECT_FALSE(Exists("Mvout.tmp"));
  EXPECT_EQ(form->TwisterScrollBar->Position(), 30);
  EXPECT_EQ(form->TwisterLabel->text(), "30");

  ChangeObject([](TObjectForm& dialog) { DoubleClickItem(dialog, 1); });
  WaitForObject("a  F:20 V:12");
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
}

// A change the working file cannot take (here the temp folder is not
// known): the box names the failure, the object stays with its deformation
// and what is applied to it, and the bars return to their defaults all the
// same.
TEST_F(ObjectList, AFailedChangeKeepsTheObject) {
  OpenWithSample();
  ScrollTo(form->TwisterScrollBar, 45);
  QTest::mouseClick(form->YRadioButton, Qt::LeftButton);
  QTest::mouseClick(form->XRadioButton, Qt::LeftButton);
  const Vertices shown = Model().vertices;

  ModalScript script({[&](QWidget* window) {
                        auto* dialog = qobject_cast<TObjectForm*>(window);
                        ASSERT_NE(dialog, nullptr);
                        store.Write("");
                        ClickItem(*dialog, 2);
                        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
                      },
                      ModalScript::Press(MsgResult::Ok)});
  Click(form->ObjectMenu, form->ChangeObjItem);
  store.WriteModelerKey(temp, data);
  ASSERT_EQ(script.Windows().size(), 2u);
  EXPECT_EQ(script.Windows()[1].caption, "Error");
  EXPECT_EQ(script.Windows()[1].text, "Registry key didn't open.");
  EXPECT_EQ(Model().currentObject, 0);
  EXPECT_EQ(Model().vertices, shown);
  EXPECT_FALSE(Exists("Mvout.tmp"));
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 45);
}

// An object without vertices may be current: the deformer goes on from it
// to another object, and what was done to that one is handed back.
TEST_F(ObjectList, AnObjectWithoutVerticesIsNoDeadEnd) {
  Open();
  Import(model_files::ModelV81(1, model_files::EmptyAndTri()), "tri  F:1 V:3");
  ScrollTo(form->TwisterScrollBar, 45);
  const Vertices twisted = Model().vertices;
  ASSERT_NE(twisted, Model().baseVertices);
  ChangeObject([](TObjectForm& dialog) { DoubleClickItem(dialog, 0); });
  WaitForObject("nothing  F:0 V:0");
  ChangeObject([](TObjectForm& dialog) { DoubleClickItem(dialog, 1); });
  WaitForObject("tri  F:1 V:3");
  EXPECT_EQ(Model().baseVertices, twisted);

  ModalScript transfer({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_EQ(transfer.Windows().size(), 1u);  // the question, and no error
  const shared::ModelState handedBack = HandedBack();
  EXPECT_EQ(handedBack.currentObject, 1);
  EXPECT_EQ(handedBack.vertices, twisted);
}

}  // namespace
