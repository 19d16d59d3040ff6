#pragma once
// The About box that every program's Help > Version shows: the program's
// title and version, three lines about the tools, and an OK button that
// closes it. One class serves the four programs; each gets its own form and
// component names, title line and English caption.

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace shared {

enum class AboutProgram { Morvane, Stelvik, Kubbel, Zahlix };

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // The box of `program`, owned by its main window. `languageId` is the
  // language id the program stored at start: 1041 keeps the Japanese
  // caption, any other gives the English one when the box shows.
  TAboutBox(AboutProgram program, int16_t languageId, QWidget* owner);

  // The program's name for this form class: "TAboutBox", or "TAboutForm" in
  // the rounded-box generator.
  const char* FormClassName() const;

  // The OnShow handler: the caption by the language id.
  void FormShow();

  QLabel* TitleLabel() const { return labels_[0]; }
  QPushButton* OKButton() const { return okButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  AboutProgram program_;
  int16_t languageId_;
  QLabel* labels_[4] = {};
  QPushButton* okButton_ = nullptr;
};

// The rounded-box generator's name for the class.
using TAboutForm = TAboutBox;

}  // namespace shared
