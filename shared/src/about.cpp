/*
 * Builds the version-information box the programs share. A table row for each AboutProgram gives
 * the object names, the English caption, the title line and whether OK is the default button. The
 * constructor lays four labels and the OK button out at fixed pixel places in a fixed-size client
 * area, and sets the Japanese caption. FormShow, which showEvent calls before each showing, swaps
 * in the English caption for any other language, so the choice is made when the box appears rather
 * than when it is built.
 */
#include "shared/about.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace shared {

namespace {

struct ProgramTexts {
  const char* formClass;
  const char* formName;
  const char* titleLabelName;
  const char* okButtonName;
  const char* englishCaption;
  const char* titleLine;
  bool okIsDefault;
};

// The enum's integer value is the row index, so the rows must stay in the order of AboutProgram's
// values.
const ProgramTexts& TextsOf(AboutProgram program) {
  static const ProgramTexts texts[] = {
      {"TAboutBox", "AboutBox", "Label1", "OKButton", "About Morvane", "Morvane Ver. 2.02", false},
      {"TAboutBox", "AboutBox", "Label1", "OKButton", "About Stelvik", "Stelvik  Ver. 2.02", true},
      {"TAboutForm", "AboutForm", "AppNameLabel", "OkButton", "About Kubbel", "Kubbel Ver.2.02",
       false},
      {"TAboutBox", "AboutBox", "TitleLabel", "OKButton", "About Zahlix", "Zahlix Ver.2.02", false},
  };
  return texts[static_cast<int>(program)];
}

constexpr const char* kJapaneseCaption = "バージョン情報";
constexpr int16_t kJapanese = 1041;

// The three lines about the tools, under the title line.
constexpr const char* kAboutLines[] = {"Companion tools", "Tools team", "of the modeler project"};

// Client area and places of the box's parts: left, top, width, height. A
// label is as high as a line of its font, 12 pixels at least.
constexpr int kClientWidth = 236;
constexpr int kClientHeight = 110;
constexpr QRect kLabelPlaces[] = {
    {8, 8, 132, 12}, {16, 24, 121, 12}, {80, 40, 80, 12}, {80, 56, 151, 12}};
constexpr QRect kOkButtonPlace{136, 80, 81, 23};

}  // namespace

TAboutBox::TAboutBox(AboutProgram program, int16_t languageId, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      program_(program),
      languageId_(languageId) {
  const ProgramTexts& texts = TextsOf(program);
  setObjectName(texts.formName);
  setWindowTitle(kJapaneseCaption);
  setFixedSize(kClientWidth, kClientHeight);

  // Every label gets the taller of the 12-pixel minimum and the font's line height; a 15-pixel
  // font makes the title at top 8 end at 23, still above the next label at 24.
  const int lineHeight = std::max(kLabelPlaces[0].height(), fontMetrics().height());
  for (int i = 0; i < 4; ++i) {
    // Label 0 shows the program's title line and labels 1 to 3 show kAboutLines[0] to [2], hence
    // the i - 1; their object names run Label2 to Label4.
    labels_[i] = new QLabel(i == 0 ? texts.titleLine : kAboutLines[i - 1], this);
    labels_[i]->setObjectName(i == 0 ? texts.titleLabelName : QString("Label%1").arg(i + 1));
    QRect place = kLabelPlaces[i];
    place.setHeight(lineHeight);
    labels_[i]->setGeometry(place);
  }
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName(texts.okButtonName);
  okButton_->setGeometry(kOkButtonPlace);
  // Only the second row makes OK the default button.
  okButton_->setDefault(texts.okIsDefault);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

const char* TAboutBox::FormClassName() const { return TextsOf(program_).formClass; }

void TAboutBox::FormShow() {
  // Any id other than 1041 replaces the Japanese caption set in the constructor; a Japanese box
  // keeps it.
  if (languageId_ != kJapanese) setWindowTitle(TextsOf(program_).englishCaption);
}

void TAboutBox::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

}  // namespace shared
