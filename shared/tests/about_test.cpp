/*
 * Checks the version box of each of four programs: its form and widget names, title line, OK
 * button, caption by language, fixed layout and placement over its owner. Each box is shown
 * modally, and a ModalWatcher callback acts on the shown window, by reading its title, clicking OK
 * or closing it, so that exec() returns without a user.
 */
#include "shared/about.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>
#include <string>

#include "testing/desktop.h"
#include "testing/modal.h"

namespace {

using shared::AboutProgram;
using shared::TAboutBox;

// Holds one program's expected names and texts; okIsDefault says whether its OK button is the
// default button.
struct Program {
  AboutProgram program;
  const char* formClass;
  const char* formName;
  const char* titleLabel;
  const char* okButton;
  const char* englishCaption;
  const char* titleLine;
  bool okIsDefault;
};

const Program kPrograms[] = {
    {AboutProgram::Morvane, "TAboutBox", "AboutBox", "Label1", "OKButton", "About Morvane",
     "Morvane Ver. 2.02", false},
    {AboutProgram::Stelvik, "TAboutBox", "AboutBox", "Label1", "OKButton", "About Stelvik",
     "Stelvik  Ver. 2.02", true},
    {AboutProgram::Kubbel, "TAboutForm", "AboutForm", "AppNameLabel", "OkButton", "About Kubbel",
     "Kubbel Ver.2.02", false},
    {AboutProgram::Zahlix, "TAboutBox", "AboutBox", "TitleLabel", "OKButton", "About Zahlix",
     "Zahlix Ver.2.02", false},
};

// Shows the box modally, as Help > Version does, and clicks OK; returns the
// caption it showed with, and the dialog's result.
std::pair<std::string, int> ShowAndClickOk(TAboutBox& box) {
  std::string caption;
  // The callback receives the shown window, records its title and clicks the first push button it
  // finds, so exec() returns 1.
  platform::test::ModalWatcher user([&](QWidget* window) {
    caption = platform::test::ShownTitle(*window);
    auto* ok = window->findChild<QPushButton*>();
    if (ok) QTest::mouseClick(ok, Qt::LeftButton);
  });
  const int result = box.exec();
  return {caption, result};
}

TEST(AboutBox, EachProgramHasItsNamesTitleAndCaptionByLanguage) {
  QWidget owner;
  for (const Program& p : kPrograms) {
    // With language 1041 the box shows with the caption expected below.
    TAboutBox japanese(p.program, 1041, &owner);
    EXPECT_EQ(std::string(japanese.FormClassName()), p.formClass);
    EXPECT_EQ(japanese.objectName(), p.formName);
    EXPECT_EQ(japanese.parentWidget(), &owner);
    auto* title = japanese.findChild<QLabel*>(p.titleLabel);
    ASSERT_NE(title, nullptr) << p.titleLabel;
    EXPECT_EQ(title->text(), p.titleLine);
    auto* ok = japanese.findChild<QPushButton*>(p.okButton);
    ASSERT_NE(ok, nullptr) << p.okButton;
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->isDefault(), p.okIsDefault);

    EXPECT_EQ(ShowAndClickOk(japanese), std::make_pair(std::string("バージョン情報"), 1));
    EXPECT_FALSE(japanese.isVisible());

    for (int16_t language : {1033, 1031}) {
      TAboutBox english(p.program, language, &owner);
      // Before it is shown, every box holds the same title whatever its language; the language
      // picks the caption only when the box opens.
      EXPECT_EQ(english.windowTitle(), "バージョン情報");  // until it shows
      EXPECT_EQ(ShowAndClickOk(english), std::make_pair(std::string(p.englishCaption), 1));
      EXPECT_EQ(english.TitleLabel()->text(), p.titleLine);  // never translated
    }
  }
}

TEST(AboutBox, FixedLayoutWithEveryLineInsideItsLabel) {
  TAboutBox box(AboutProgram::Morvane, 1041, nullptr);
  EXPECT_EQ(box.size(), QSize(236, 110));
  // Equal minimum and maximum sizes keep the box from being resized.
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  // Each label as high as a line of the font.
  const int line = std::max(12, box.fontMetrics().height());
  const QRect places[] = {{8, 8, 132, line}, {16, 24, 121, line}, {80, 40, 80, line}, {80, 56, 151, line}};
  const QList<QLabel*> labels = box.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i]->geometry(), places[i]) << i;
    EXPECT_FALSE(labels[i]->text().isEmpty());
    EXPECT_LE(labels[i]->fontMetrics().horizontalAdvance(labels[i]->text()), places[i].width())
        << labels[i]->text().toStdString();
  }
  EXPECT_EQ(box.OKButton()->geometry(), QRect(136, 80, 81, 23));
  for (const Program& p : kPrograms) {
    TAboutBox each(p.program, 1033, nullptr);
    // LayoutFaults must find nothing in the 1033 layout of any program.
    EXPECT_THAT(platform::test::LayoutFaults(each), ::testing::IsEmpty()) << p.englishCaption;
  }
  EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(AboutBox, OpensOverItsOwnersWindow) {
  QWidget owner;
  owner.setGeometry(300, 200, 633, 330);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TAboutBox box(AboutProgram::Zahlix, 1041, &owner);
  bool over = false;
  platform::test::ModalWatcher user([&](QWidget* window) {
    // Whether the box lies over its owner is read while it is shown; closing it then ends exec().
    over = platform::test::LiesOver(*window, owner);
    window->close();
  });
  box.exec();
  EXPECT_TRUE(over);
}

}  // namespace
