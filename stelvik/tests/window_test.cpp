// The outline extruder's window: its start-up texts in both languages, the
// background bitmap, File > New and Help, then the lists, the states, the
// captions and the pixels checked.

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <gmock/gmock.h>

#include "platform/fonts.h"
#include "support/bitmap_bytes.h"
#include "window_fixture.h"

namespace stelvik::window_test {
namespace {

// ---------------------------------------------------------------------------
// Start-up

TEST_F(Window, StartsEmptyWithTheEnglishCaptionsOfItsLayout) {
  EXPECT_EQ(form->windowTitle(), "Stelvik");
  EXPECT_EQ(doc().LanguageId, 1033);
  EXPECT_EQ(form->centralWidget()->width(), 580);
  // The window's client area is split between the central widget and the status bar, which
  // together must be 357 pixels high.
  EXPECT_EQ(form->centralWidget()->height() + form->MainStatusBar->height(), 357);
  EXPECT_EQ(form->pos(), QPoint(48, 38));
  // The 417 x 329 image sits in a scroll box that is 8 pixels larger each way.
  EXPECT_EQ(form->ScrollBox->geometry(), QRect(0, 0, 425, 337));
  EXPECT_EQ(&image(), form->Image);
  EXPECT_EQ(form->Image->size(), QSize(417, 329));
  EXPECT_FALSE(form->Image2->isVisible());
  EXPECT_FALSE(form->HiddenImage->isVisible());
  EXPECT_EQ(form->HiddenImage->Canvas().Width(), 417);
  EXPECT_EQ(form->HiddenImage->Canvas().Height(), 329);
  EXPECT_EQ(form->Image->Canvas().Pixel(0, 0), 0u);
  EXPECT_EQ(form->Image->Canvas().Pixel(416, 328), 0u);

  EXPECT_EQ(form->FileMenu->title(), "File(&F)");
  EXPECT_EQ(form->ResetItem->text(), "New(&N)");
  EXPECT_EQ(form->TransferItem->text(), "Transfer(&T)");
  EXPECT_EQ(form->FileExitItem->text(), "Exit(&X)");
  EXPECT_EQ(form->HelpAboutItem->text(), "Version(&A)");
  EXPECT_EQ(form->FileExitItem->toolTip(), QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝの終了"));
  EXPECT_EQ(form->BmpGroupBox->title(), "Background");
  EXPECT_EQ(form->BmpLoad->text(), "BMP Load");
  EXPECT_EQ(form->BmpLoad->toolTip(), "This button sets the background image.");
  EXPECT_EQ(form->LastLLabel->text(), "Last Line");
  EXPECT_EQ(form->LastLPanel->toolTip(), "This button sets the last line's color.");
  EXPECT_EQ(form->OpRadioButton1->text(), "Create Dot");
  EXPECT_EQ(form->ZGroupBox->title(), "Z");
  EXPECT_EQ(form->ZLabel0->text(), "Division");
  EXPECT_EQ(form->ZScrollBar1->toolTip(), "This scrollbar sets the depth.");
  EXPECT_EQ(form->FinishItem->text(), "Finish Dot Setting");
  EXPECT_EQ(form->DeleteOne->text(), "Delete One Dot");

  // With no points, New and Cancel are enabled, while Transfer, BmpClear, the point items and the
  // vertex-mode buttons are not.
  EXPECT_TRUE(form->ResetItem->isEnabled());
  EXPECT_FALSE(form->TransferItem->isEnabled());
  EXPECT_FALSE(form->BmpClear->isEnabled());
  for (QAction* item : {form->DeleteOne, form->DeleteAll, form->FinishItem, form->DivideItem,
                        form->ModifyItem})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_TRUE(form->CancelItem->isEnabled());
  for (QRadioButton* button : {form->OpRadioButton0, form->OpRadioButton1, form->OpRadioButton2})
    EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(form->OpRadioButton0->isChecked());
  EXPECT_EQ(form->ZScrollBar0->Position(), 16);
  EXPECT_EQ(form->ZScrollBar1->Position(), 16);
  EXPECT_EQ(form->ZLabel1->text(), "16");
  EXPECT_EQ(form->ZLabel3->text(), "160");
  EXPECT_EQ(form->NormalDPanel->Color(), 0x0000FFu);
  EXPECT_EQ(form->FirstDPanel->Color(), 0xFF0000u);
  EXPECT_EQ(form->NormalLPanel->Color(), 0x00FFFFu);
  EXPECT_EQ(form->LastLPanel->Color(), 0xFFFF00u);
  EXPECT_FALSE(form->ProcessBox->isVisible());
}

TEST(WindowLanguage, AJapaneseSystemKeepsTheJapaneseTexts) {
  // getenv may return null, so an unset LC_ALL is saved as empty.
  const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  // The language is chosen when the form is constructed, so LC_ALL is set just before and restored
  // just after.
  TMainForm form;
  ::setenv("LC_ALL", saved.c_str(), 1);
  EXPECT_EQ(form.Doc().LanguageId, 1041);
  EXPECT_EQ(form.FileMenu->title(), QString::fromUtf8("ファイル(&F)"));
  EXPECT_EQ(form.ResetItem->text(), QString::fromUtf8("新規作成(&N)"));
  EXPECT_EQ(form.BmpLoad->toolTip(), QString::fromUtf8("背景のビットマップを設定します。"));
  EXPECT_EQ(form.VertGroupBox->title(), QString::fromUtf8("修整"));
  EXPECT_EQ(form.DivideItem->text(), QString::fromUtf8("分割"));
  EXPECT_EQ(form.windowTitle(), "Stelvik");

  // Its refusals and questions speak Japanese too, Qt's buttons included.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QStringList buttons;
  const auto readButtons = [&buttons] {
    buttons = platform::test::ButtonTexts(QApplication::activeModalWidget());
  };
  // The first box, the crossing refusal, gets Ok; the second, the confirmation BmpLoad asks for
  // when points exist, gets Cancel after its button texts are read while it is still open.
  ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::Press(MsgResult::Cancel, readButtons)});
  // The last segment, from (150, 150) to (100, 20), crosses the first at about (111, 50), so the
  // fourth click is refused.
  for (Point p : {Point{50, 50}, Point{150, 50}, Point{150, 150}, Point{100, 20}})
    QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(p.x, p.y));
  QTest::mouseClick(form.BmpLoad, Qt::LeftButton);
  ASSERT_EQ(script.Boxes().size(), 2u);
  EXPECT_EQ(script.Boxes()[0], (Shown{"エラー", "ラインが交差しています。", platform::MsgIcon::Exclamation}));
  EXPECT_EQ(script.Boxes()[1].caption, "確認");
  EXPECT_EQ(buttons, QStringList({"OK", "キャンセル"}));
}

// What a user sees on a desktop, in either language: the title alone, plain
// separators, every control inside its frame below the caption, clear of the
// others, every text within its control, the layout's fixed-pitch font on
// the vertex-mode buttons.
TEST(WindowLayout, HoldsEveryControlAndTextInBothLanguages) {
  // Each pass constructs a new form after setting LC_ALL, since the texts follow the locale at
  // construction.
  for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    ::setenv("LC_ALL", locale, 1);
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(platform::test::ShownTitle(form), "Stelvik");
    for (QAction* separator : {form.N1, form.N2, form.N4}) {
      EXPECT_TRUE(separator->isSeparator());
      EXPECT_EQ(separator->text(), "");
    }
    EXPECT_THAT(platform::test::LayoutFaults(form), ::testing::IsEmpty());
    for (QRadioButton* button : {form.OpRadioButton0, form.OpRadioButton1, form.OpRadioButton2})
      EXPECT_EQ(QFontInfo(button->font()).family(), QFontInfo(platform::FixedPitchUiFont()).family());
  }
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

// ---------------------------------------------------------------------------
// Background bitmap, File > New, Help


TEST_F(Window, LoadsAndClearsABackgroundBitmap) {
  TempDir dir;
  // At 500 x 400 the bitmap is larger than the 417 x 329 plain image, so the size checks below
  // show the bitmap's size taking over.
  const std::string path = WriteBmp(dir, "ground.bmp", 500, 400);
  Enter({{50, 50}, {200, 50}});
  {
    // With points on the image the load asks first; Cancel keeps them.
    ModalScript script({ModalScript::Press(MsgResult::Cancel)});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{{"Confirmation", "Do you erase this image?", platform::MsgIcon::Question}}));
  }
  EXPECT_EQ(Points().size(), 2u);
  {
    // Ok erases the points, and then the file dialog is answered with the bitmap's path.
    ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::ChooseFile(QString::fromStdString(path))});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    EXPECT_TRUE(script.Done());
  }
  // The dialog's title is kept on the form and checked after the dialog has closed.
  EXPECT_EQ(form->OpenDialogTitle, "Load a BMP file");
  // A loaded bitmap changes which control is current: Image2 shows at the origin and Image is
  // moved far off, while the hidden image and the hit map take the bitmap's 500 x 400.
  EXPECT_EQ(&image(), form->Image2);
  EXPECT_TRUE(form->Image2->isVisible());
  EXPECT_FALSE(form->Image->isVisible());
  EXPECT_EQ(form->Image2->pos(), QPoint(0, 0));
  EXPECT_EQ(form->Image->pos(), QPoint(-10000, -10000));
  EXPECT_EQ(form->Image2->size(), QSize(500, 400));
  EXPECT_EQ(form->HiddenImage->Canvas().Width(), 500);
  EXPECT_EQ(doc().hitMap.Height(), 400);
  EXPECT_TRUE(Points().empty());
  EXPECT_FALSE(form->DeleteOne->isEnabled());
  EXPECT_TRUE(form->BmpClear->isEnabled());
  EXPECT_EQ(doc().BitmapFileName.toStdString(), path);
  EXPECT_EQ(form->StatusText().toStdString(), path);
  // qRgb(200, 100, 50) reads back as 0x3264C8, because the canvas packs red in the low byte and
  // blue in the high one.
  EXPECT_EQ(image().Canvas().Pixel(10, 10), 0x3264C8u);

  // Points beyond the plain surface are fine here. The background is
  // repainted from memory: the file may be gone.
  std::filesystem::remove(path);
  // All three points lie past x = 416 and y = 328, outside the plain image but inside the bitmap.
  Enter({{450, 350}, {480, 350}, {480, 380}});
  Move({470, 300});
  EXPECT_EQ(image().Canvas().Pixel(10, 10), 0x3264C8u);
  // A pixel away from the lines still shows the bitmap's dark blue, qRgb(0, 0, 128), packed as
  // 0x800000.
  EXPECT_EQ(image().Canvas().Pixel(300, 300), 0x800000u);

  QTest::mouseClick(form->BmpClear, Qt::LeftButton);
  EXPECT_EQ(&image(), form->Image);
  EXPECT_TRUE(doc().BitmapFileName.isEmpty());
  EXPECT_EQ(form->StatusText(), "");
  EXPECT_FALSE(form->BmpClear->isEnabled());
  // Clearing the bitmap keeps the points, unlike loading one.
  EXPECT_EQ(Points().size(), 3u);
  EXPECT_EQ(image().Canvas().Pixel(10, 10), 0u);
  // The hit map goes back to the plain image's width.
  EXPECT_EQ(doc().hitMap.Width(), 417);
}

// After a bitmap smaller than the plain surface is cleared, the hidden
// image covers the plain surface again: an outline drawn beyond the bitmap's
// size builds its whole cap and takes new points on its whole length.
TEST_F(Window, AfterASmallBitmapIsClearedTheWholeSurfaceIsEdited) {
  TempDir dir;
  const std::string path = WriteBmp(dir, "small.bmp", 200, 150);
  {
    // There are no points yet, so the load asks nothing and the script only picks the file.
    ModalScript script({ModalScript::ChooseFile(QString::fromStdString(path))});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    ASSERT_TRUE(script.Done());
  }
  QTest::mouseClick(form->BmpClear, Qt::LeftButton);
  ASSERT_EQ(&image(), form->Image);
  EXPECT_EQ(form->HiddenImage->Canvas().Width(), 417);
  EXPECT_EQ(form->HiddenImage->Canvas().Height(), 329);

  // The rectangle reaches x = 380 and y = 300, well beyond the 200 x 150 bitmap that was cleared.
  const std::vector<Point> wide = {{20, 20}, {380, 20}, {380, 300}, {20, 300}};
  Close(wide);
  Popup(form->DivideItem);
  WaitForBuildEnd();
  ASSERT_EQ(State(), kBuilt);
  EXPECT_EQ(doc().outline.triangles.Count(), 16);

  Popup(form->ModifyItem);
  QTest::mouseClick(form->OpRadioButton1, Qt::LeftButton);
  // The click is one pixel below the segment from (380, 300) to (20, 300), and the new point lands
  // on that segment as (300, 300), between those two corners.
  Click({300, 301});  // on the band below the bottom segment
  EXPECT_EQ(Points(), (std::vector<Point>{{20, 20}, {380, 20}, {380, 300}, {300, 300}, {20, 300}}));
}

TEST_F(Window, RefusesABitmapItCannotUseAndChangesNothing) {
  TempDir dir;
  const std::string good = WriteBmp(dir, "good.bmp", 40, 30);
  std::string cut = TempDir::Read(good);
  // The last 100 bytes are dropped, so the header promises more than the file holds.
  TempDir::Write(dir / "cut.bmp", cut.substr(0, cut.size() - 100));
  TempDir::Write(dir / "text.bmp", "this is no bitmap");
  // This file is built from the cut one, so it is both short and too wide; the expected box
  // reports it too large, so the size check must come first.
  std::string huge = cut;
  huge[18] = char(0x01);  // width 0x2001 = 8193
  huge[19] = char(0x20);
  TempDir::Write(dir / "huge.bmp", huge);
  // 64 bytes of run-length code that claim 8192 x 8192 pixels.
  TempDir::Write(dir / "claims.bmp", testing_support::RunLengthBitmap(8192, 8192));

  Enter({{50, 50}, {200, 50}});
  const struct {
    std::string name;
    Shown box;
  } cases[] = {
      {"cut.bmp", {"Error", "This BMP file is cut short.", platform::MsgIcon::Exclamation}},
      {"text.bmp", {"Error", "This file cannot be read as a BMP file.", platform::MsgIcon::Exclamation}},
      {"huge.bmp", {"Error", "This bitmap is too large (8192 pixels a side at most).", platform::MsgIcon::Exclamation}},
      {"claims.bmp", {"Error", "This bitmap is too large (16777216 pixels in all at most).", platform::MsgIcon::Exclamation}},
  };
  // Each case runs the same three steps: Ok to the erase confirmation that the two points bring,
  // the file dialog, then Ok to the refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog and the box open over the window, the box also after the
    // dialog has gone and left no window active.
    bool dialogOver = false, boxOver = false;
    // Makes a step that records whether the active modal widget lies over the form; the flags it
    // writes live for the whole loop pass.
    const auto overWindow = [this](bool& over) {
      return [&over, this] {
        const QWidget* shown = QApplication::activeModalWidget();
        over = shown && platform::test::LiesOver(*shown, *form);
      };
    };
    const ModalScript::Step chooseFile = ModalScript::ChooseFile(QString::fromStdString(dir / c.name));
    ModalScript script({ModalScript::Press(MsgResult::Ok),
                        [&](QWidget* dialog) {
                          overWindow(dialogOver)();
                          chooseFile(dialog);
                        },
                        ModalScript::Press(MsgResult::Ok, overWindow(boxOver))});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    // Done shows that all three steps ran, while Boxes counts only the two message boxes and not
    // the file dialog.
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(dialogOver);
    EXPECT_TRUE(boxOver);
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[1], c.box);
    EXPECT_EQ(&image(), form->Image);
    EXPECT_TRUE(doc().BitmapFileName.isEmpty());
    // The confirmation was answered Ok, yet the failed load keeps both points.
    EXPECT_EQ(Points().size(), 2u);
    EXPECT_FALSE(form->BmpClear->isEnabled());
  }
  // A cancelled dialog changes nothing either.
  ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::CancelDialog()});
  QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Points().size(), 2u);
}

TEST_F(Window, NewEmptiesEverythingAndRestoresTheDefaults) {
  {
    // Green is chosen for the first dot, so the colour reset below is visible.
    ModalScript script({ModalScript::ChooseColor(QColor(0, 255, 0))});
    QTest::mouseClick(form->FirstDPanel, Qt::LeftButton);
  }
  Close(kRectangle);
  {
    ModalScript script({ModalScript::Press(MsgResult::Cancel)});
    MenuItem(form->FileMenu, form->ResetItem);
    // Waits up to two seconds for the box to be answered before checking.
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Done(); }, 2000));
  }
  // Cancel leaves the closed rectangle as it was.
  EXPECT_EQ(Points(), kRectangle);
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok)});
    MenuItem(form->FileMenu, form->ResetItem);
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Done(); }, 2000));
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{{"Confirmation",
                                                   "This command will abandon current data.\nAre you sure?",
                                                   platform::MsgIcon::Question}}));
  }
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(form->FirstDPanel->Color(), 0xFF0000u);
  EXPECT_EQ(doc().drawColors, kDefaultDrawColors);
  // (150, 80) lies on the rectangle's top edge, so black there means the outline was erased from
  // the image.
  EXPECT_EQ(form->Image->Canvas().Pixel(150, 80), 0u);
  EXPECT_FALSE(form->DivideItem->isEnabled());
  EXPECT_FALSE(form->FinishItem->isEnabled());
  EXPECT_FALSE(form->OpRadioButton0->isEnabled());
  EXPECT_EQ(form->StatusText(), "");
}

TEST_F(Window, VersionShowsTheAboutBox) {
  std::string caption;
  bool over = false;
  // The watcher notes the about box's title and whether it lies over the form, then closes it.
  platform::test::ModalWatcher watcher([&](QWidget* window) {
    caption = platform::test::ShownTitle(*window);
    over = platform::test::LiesOver(*window, *form);
    window->close();
  });
  MenuItem(form->HelpMenu, form->HelpAboutItem);
  EXPECT_TRUE(QTest::qWaitFor([&caption] { return !caption.empty(); }, 2000));
  EXPECT_EQ(caption, "About Stelvik");
  EXPECT_TRUE(over);
}

}  // namespace
}  // namespace stelvik::window_test
