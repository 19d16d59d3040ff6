// The deformer's window driven on the offscreen platform: its start state
// and its texts and layout in both languages.

#include "window/mainform.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QMessageBox>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "model_files.h"
#include "platform/cursor.h"
#include "platform/imagecontrol.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/about.h"
#include "testing/file_size_limit.h"
#include "window/padbutton.h"
#include "window/reversebox.h"
#include "window_driver.h"
#include "window_fixture.h"

namespace {

using namespace morvane;

// ---------------------------------------------------------------------------
// The window as it opens

TEST_F(MainWindow, OpensWithNoModelAndEveryControlAtItsDefault) {
  Open();
  EXPECT_EQ(form->windowTitle(), "Morvane");
  // The central area is fixed at 633 by 290 pixels, and the status bar adds 20 below it; the
  // window itself is not checked against these numbers.
  EXPECT_EQ(form->centralWidget()->size(), QSize(633, 290));
  EXPECT_EQ(form->MainStatusBar->height(), 20);
  // Equal minimum and maximum sizes make the window unresizable, which fits the missing maximize
  // button checked next.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(form->StatusText->text(), "");

  const platform::Canvas& canvas = form->ObjectImage->Canvas();
  // ASSERT rather than EXPECT, so a wrongly sized canvas stops the test before the pixel loop
  // reads 384 by 288 positions from it.
  ASSERT_EQ(QSize(canvas.Width(), canvas.Height()), QSize(384, 288));
  EXPECT_EQ(form->ObjectImage->geometry().topLeft(), QPoint(0, 0));
  // The canvas must start all black: 384 × 288 = 110,592 pixels are read. ASSERT stops at the
  // first nonzero one, and the message gives its x,y, so one bad image yields one failure rather
  // than thousands.
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 384; ++x) ASSERT_EQ(canvas.Pixel(x, y), 0u) << x << "," << y;

  // Only commands that need no loaded model start enabled. Every action from the fixture's
  // ModelCommands() must start disabled, and its object name in the message tells which one
  // failed.
  for (QAction* item : {form->LoadItem, form->FileExitItem, form->HelpAboutItem}) EXPECT_TRUE(item->isEnabled());
  for (QAction* item : ModelCommands()) EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  // The two help entries and the separator N2 exist, with texts checked below, but start hidden.
  for (QAction* hidden : {form->HelpItem, form->TopicItem, form->N2}) EXPECT_FALSE(hidden->isVisible());
  EXPECT_FALSE(form->HoldButton->isEnabled());
  EXPECT_FALSE(form->FetchButton->isEnabled());
  EXPECT_TRUE(form->XRadioButton->isChecked());
  // The || fails the check if either Y or Z is checked, so X is the only axis chosen at start.
  EXPECT_FALSE(form->YRadioButton->isChecked() || form->ZRadioButton->isChecked());
  // Of the four pages, the twister page is the one shown first.
  EXPECT_EQ(form->WorkPageControl->ActivePage(), form->TwisterTabSheet);
  EXPECT_EQ(form->WorkPageControl->count(), 4);
  EXPECT_FALSE(form->TwisterReverse->isChecked() || form->SpreadReverse->isChecked());

  // One row per scroll bar: the label that shows its value, then its range and start position.
  // Scale has no value label, so its row carries nullptr. For example, Spread runs from 1 to 8 and
  // starts at 1, so SpreadLabel must read "1".
  struct Bar {
    platform::ScrollBar* bar;
    QLabel* value;
    int min, max, position;
  };
  for (const Bar& b : {Bar{form->ScaleScrollBar, nullptr, -10, 10, 0},
                       Bar{form->TwisterScrollBar, form->TwisterLabel, 0, 360, 0},
                       Bar{form->SpreadScrollBar, form->SpreadLabel, 1, 8, 1},
                       Bar{form->WavingHeight, form->WavingHeightValue, 0, 8, 0},
                       Bar{form->WavingCycle, form->WavingCycleValue, 1, 8, 1},
                       Bar{form->WavingLag, form->WavingLagValue, 0, 360, 0},
                       Bar{form->ZigzagHeight, form->ZigzagHeightValue, 0, 8, 0},
                       Bar{form->ZigzagCycle, form->ZigzagCycleValue, 1, 8, 1},
                       Bar{form->ZigzagLag, form->ZigzagLagValue, 0, 360, 0}}) {
    // SCOPED_TRACE adds the bar's object name to every failure inside this loop iteration.
    SCOPED_TRACE(b.bar->objectName().toStdString());
    EXPECT_EQ(b.bar->orientation(), Qt::Horizontal);
    // Comparing the three values as one tuple prints min, max and position together when any of
    // them differs.
    EXPECT_EQ(std::tuple(b.bar->Min(), b.bar->Max(), b.bar->Position()), std::tuple(b.min, b.max, b.position));
    EXPECT_EQ(b.bar->SmallChange(), 1);
    EXPECT_EQ(b.bar->LargeChange(), 1);
    // Rows with a null label skip the text and alignment checks; for the rest, the label shows the
    // start position right-aligned.
    if (b.value) {
      EXPECT_EQ(b.value->text(), QString::number(b.position));
      EXPECT_TRUE(b.value->alignment() & Qt::AlignRight);
    }
  }
  // The three pad buttons must not take keyboard focus.
  for (PadButton* pad : {form->ScrollBitBtn, form->XYBitBtn, form->XZBitBtn})
    EXPECT_EQ(pad->focusPolicy(), Qt::NoFocus);

  // One row per timer, with its interval in milliseconds and whether it runs as the window opens.
  struct Timer {
    QTimer* timer;
    int interval;
    bool active;
  };
  // Of the four timers, only FileDemon runs at start, every 250 ms; the other three stay stopped
  // until something starts them.
  for (const Timer& t : {Timer{form->FileDemon, 250, true}, Timer{form->TmpTimer, 250, false},
                         Timer{form->ProcessDemon, 1, false}, Timer{form->DrawDemon, 1, false}}) {
    EXPECT_EQ(t.timer->interval(), t.interval) << t.timer->objectName().toStdString();
    EXPECT_EQ(t.timer->isActive(), t.active) << t.timer->objectName().toStdString();
  }
  // Both file dialogs filter on .kvx files and start with no initial folder.
  for (FileDialog* dialog : {form->OpenDialog, form->SaveDialog}) {
    EXPECT_EQ(dialog->Filter(), "kvx files(*.kvx)");
    EXPECT_EQ(dialog->InitialDir, "");
  }
  // The document starts with the scale control focused and a model with zero vertices, matching
  // the disabled model commands above.
  EXPECT_EQ(form->Doc().focusCode, kFocusScale);
  EXPECT_EQ(form->Doc().model.vertexCount(), 0);
}

// Each text of the window with its Japanese and its English form.
struct TextCase {
  // Reads one text from a given form. A plain function of the form lets one table cover menu
  // titles, action texts, tooltips, group titles, labels and tab captions alike.
  std::function<QString(const TMainForm&)> text;
  const char* japanese;
  const char* english;
};

// Each helper takes a pointer to a TMainForm member and returns a lambda that reads that member
// from whatever form it is given. The texts are therefore read when a test calls the entry, so the
// same table serves every form opened in any locale.
std::vector<TextCase> WindowTexts() {
  const auto menu = [](QMenu* TMainForm::*m) {
    return [m](const TMainForm& f) { return (f.*m)->title(); };
  };
  const auto item = [](QAction* TMainForm::*a) {
    return [a](const TMainForm& f) { return (f.*a)->text(); };
  };
  const auto itemHint = [](QAction* TMainForm::*a) {
    return [a](const TMainForm& f) { return (f.*a)->toolTip(); };
  };
  const auto title = [](QGroupBox* TMainForm::*g) {
    return [g](const TMainForm& f) { return (f.*g)->title(); };
  };
  const auto label = [](QLabel* TMainForm::*l) {
    return [l](const TMainForm& f) { return (f.*l)->text(); };
  };
  // Tabs are addressed by index, 0 to 3, matching the four pages counted in the first test.
  const auto page = [](int index) {
    return [index](const TMainForm& f) { return f.WorkPageControl->tabText(index); };
  };
  const auto check = [](ReverseBox* TMainForm::*c) {
    return [c](const TMainForm& f) { return (f.*c)->text(); };
  };
  // The generic parameter accepts a member pointer of any widget type, so one helper reads
  // tooltips from scroll bars, pad buttons, radio buttons, check boxes and push buttons.
  const auto hint = [](auto member) {
    return [member](const TMainForm& f) { return (f.*member)->toolTip(); };
  };
  using F = TMainForm;
  // The separators N1, N4 and N2 must have empty text. Some entries carry the same text in both
  // columns: the two help items, the tooltips of FileExitItem and HelpAboutItem, the title, the
  // axis letters, the two value labels and the button captions. These texts stay the same when the
  // locale changes.
  return {
      {menu(&F::FileMenu), "ファイル(&F)", "File(&F)"},
      {item(&F::LoadItem), "読み込み(&L)", "Load(&L)"},
      {item(&F::SaveItem), "保存(&S)", "Save(&S)"},
      {item(&F::N1), "", ""},
      {item(&F::TransferItem), "データ転送(&T)", "Transfer(&T)"},
      {item(&F::ResetItem), "リセット(&R)", "Reset(&R)"},
      {item(&F::N4), "", ""},
      {item(&F::FileExitItem), "終了(&X)", "Exit(&X)"},
      {menu(&F::ShowMenu), "視点(&V)", "View(&V)"},
      {item(&F::FrontItem), "前面(&F)", "Front(&F)"},
      {item(&F::BackItem), "後面(&C)", "Back(&C)"},
      {item(&F::LeftItem), "左面(&L)", "Left(&L)"},
      {item(&F::RightItem), "右面(&R)", "Right(&R)"},
      {item(&F::TopItem), "上面(&T)", "Top(&T)"},
      {item(&F::BottomItem), "下面(&B)", "Bottom(&B)"},
      {menu(&F::ObjectMenu), "オブジェクト(&O)", "Object(&O)"},
      {item(&F::ChangeObjItem), "オブジェクトの変更(&C)", "Change Object(&C)"},
      {menu(&F::HelpMenu), "ヘルプ(&H)", "Help(&H)"},
      {item(&F::HelpItem), "目次(&C)", "目次(&C)"},
      {item(&F::TopicItem), "トピックの検索(&I)", "トピックの検索(&I)"},
      {item(&F::N2), "", ""},
      {item(&F::HelpAboutItem), "バージョン情報(&A)", "Version(&A)"},
      {itemHint(&F::FileExitItem), "ｱﾌﾟﾘｹｰｼｮﾝの終了", "ｱﾌﾟﾘｹｰｼｮﾝの終了"},
      {itemHint(&F::HelpAboutItem), "ﾌﾟﾛｸﾞﾗﾑ情報を表示", "ﾌﾟﾛｸﾞﾗﾑ情報を表示"},
      {[](const F& f) { return f.windowTitle(); }, "Morvane", "Morvane"},
      {title(&F::ViewGroupBox), "視点設定", "Set Camera"},
      {label(&F::ScaleLabel), "倍率", "Scale"},
      {label(&F::ScrollLabel), "位置", "Scroll"},
      {label(&F::XYLabel), "XY回転", "RotXY"},
      {label(&F::XZLabel), "XZ回転", "RotXZ"},
      {title(&F::CommonGroupBox), "各種操作", "Operation"},
      {[](const F& f) { return f.XRadioButton->text(); }, "X", "X"},
      {[](const F& f) { return f.YRadioButton->text(); }, "Y", "Y"},
      {[](const F& f) { return f.ZRadioButton->text(); }, "Z", "Z"},
      {page(0), "ねじれ", "Twister"},
      {page(1), "拡散", "Spread"},
      {page(2), "波", "Waving"},
      {page(3), "屈曲", "Zigzag"},
      {check(&F::TwisterReverse), "逆側をねじる", "Twist Other Side"},
      {check(&F::SpreadReverse), "逆側を拡散", "Spread Other Side"},
      {label(&F::WavingHeightLabel), "高さ", "Height"},
      {label(&F::WavingCycleLabel), "波の数", "Number"},
      {label(&F::WavingLagLabel), "ずれ", "Lag"},
      {label(&F::ZigzagHeightLabel), "高さ", "Height"},
      {label(&F::ZigzagCycleLabel), "山の数", "Number"},
      {label(&F::ZigzagLagLabel), "ずれ", "Lag"},
      {label(&F::TwisterLabel), "0", "0"},
      {label(&F::SpreadLabel), "1", "1"},
      {[](const F& f) { return f.HoldButton->text(); }, "HOLD", "HOLD"},
      {[](const F& f) { return f.FetchButton->text(); }, "FETCH", "FETCH"},
      {hint(&F::ScaleScrollBar), "オブジェクトの表示を拡大・縮小します。", "This scrollbar magnifies the object."},
      {hint(&F::ScrollBitBtn), "オブジェクトを水平方向、垂直方向に移動させます。",
       "This scrollbar moves the object to up,down,right and left."},
      {hint(&F::XYBitBtn), "オブジェクトをX軸、Y軸周りに回転させます。",
       "This scrollbar rotates the object on X and Y axis."},
      {hint(&F::XZBitBtn), "オブジェクトをX軸、Z軸周りに回転させます。",
       "This scrollbar rotates the object on X and Z axis."},
      {hint(&F::XRadioButton), "変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."},
      {hint(&F::YRadioButton), "変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."},
      {hint(&F::ZRadioButton), "変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."},
      {hint(&F::TwisterScrollBar), "ねじる角度を設定します。", "This scrollbar sets angle to Twist."},
      {hint(&F::TwisterReverse), "固定させる側とねじる側を逆転させます。",
       "This checkbox decides to twist the other side."},
      {hint(&F::SpreadScrollBar), "拡散させる量を設定します。", "This scrollbar sets scale to spread."},
      {hint(&F::SpreadReverse), "固定させる側と拡散させる側を逆転させます。",
       "This checkbox decides to spread the other side."},
      {hint(&F::WavingHeight), "波の高さを設定します。", "This scrollbar sets the Height of wave."},
      {hint(&F::WavingCycle), "波の数を設定します。", "This scrollbar sets the number of wave."},
      {hint(&F::WavingLag), "波をずらす量を設定します。", "This scrollbar sets the lag of wave."},
      {hint(&F::ZigzagHeight), "山の高さを設定します。", "This scrollbar sets the Height of peak."},
      {hint(&F::ZigzagCycle), "山の数を設定します。", "This scrollbar sets the number of peak."},
      {hint(&F::ZigzagLag), "山をずらす量を設定します。", "This scrollbar sets the lag of peak."},
      {hint(&F::HoldButton), "オブジェクトのデータやMorvaneの状態を一時的に保存します。",
       "This button saves the object's data and the status of Morvane."},
      {hint(&F::FetchButton), "「HOLD」ボタンで保存しておいた状態を復元します。",
       "This button loads the saved data by HOLD button."},
  };
}

// What a user sees on a desktop, in either language: the title alone, plain
// separators, every control inside its frame below the caption, clear of the
// others, and every text within its control.
TEST_F(MainWindow, TheLayoutHoldsEveryControlAndTextInBothLanguages) {
  // The layout is checked once per language, because the English and Japanese texts differ in
  // width.
  for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    Open(locale);
    // ShownTitle reports the title as the desktop displays it, not only windowTitle().
    EXPECT_EQ(platform::test::ShownTitle(*form), "Morvane");
    for (QAction* separator : {form->N1, form->N4, form->N2}) {
      EXPECT_TRUE(separator->isSeparator());
      EXPECT_EQ(separator->text(), "") << separator->objectName().toStdString();
    }
    // IsEmpty prints the whole list of layout faults when any are found, not just a count.
    EXPECT_THAT(platform::test::LayoutFaults(*form), ::testing::IsEmpty());
    // The form is destroyed before the next Open, so each locale builds a fresh window.
    form.reset();
  }
}

TEST_F(MainWindow, JapaneseLocaleKeepsEveryJapaneseText) {
  Open("ja_JP.UTF-8");
  // 1041 is the Windows language identifier for Japanese; the English cases below expect 1033.
  EXPECT_EQ(form->Doc().languageId, 1041);
  // Every entry of the table must show its Japanese column; fromUtf8 decodes the literals as
  // UTF-8.
  for (const TextCase& c : WindowTexts()) EXPECT_EQ(c.text(*form), QString::fromUtf8(c.japanese));
}

TEST_F(MainWindow, OtherLocalesShowEveryEnglishText) {
  // The C and German locales also fall back to English: among the locales tried, only Japanese
  // selects the Japanese texts.
  for (const char* locale : {"en_US.UTF-8", "C.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    Open(locale);
    EXPECT_EQ(form->Doc().languageId, 1033);
    for (const TextCase& c : WindowTexts()) EXPECT_EQ(c.text(*form), QString::fromUtf8(c.english));
    // Reset before the loop opens the window again for the next locale.
    form.reset();
  }
}

}  // namespace
