/*
 * Puts English texts on the main window's menus, group boxes, labels, buttons and tooltips unless
 * the system language is Japanese. It first stores the system language id in the document and
 * selects Qt's translations for it. Everything after that is setTitle, setText and setToolTip
 * calls, each given the english half of a Text pair, with menu items found by their position.
 */
#include "window/captions.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "platform/language.h"
#include "platform/translations.h"
#include "platform/scrollbar.h"
#include "window/mainform.h"

namespace stelvik {

namespace {

// Converts the UTF-8 english half of a Text pair to a QString; the japanese half is never read
// here.
QString English(const Text& text) { return QString::fromUtf8(text.english); }

}  // namespace

void SetEnglishCaptions(TMainForm& form) {
  // The id is stored before the early return, so the document holds it on Japanese systems too.
  form.Doc().LanguageId = platform::GetSystemDefaultLangID();
  platform::SelectQtTranslations(form.Doc().LanguageId);
  if (form.Doc().LanguageId == platform::kLangJapanese) return;

  // The menus, their items addressed by position as the layout holds them.
  const QList<QAction*> menus = form.menuBar()->actions();
  // Menu bar position 0 is taken as the File menu and position 1 as Help; reordering the menu bar
  // would retitle the wrong menus.
  QMenu* fileMenu = menus[0]->menu();
  QMenu* helpMenu = menus[1]->menu();
  fileMenu->setTitle(English(captions::FileMenu));
  fileMenu->actions()[0]->setText(English(captions::ResetItem));
  fileMenu->actions()[1]->setText(English(captions::TransferItem));
  // File menu position 2 is never touched; only positions 0, 1 and 3 get English texts.
  fileMenu->actions()[3]->setText(English(captions::FileExitItem));
  helpMenu->setTitle(English(captions::HelpMenu));
  helpMenu->actions()[0]->setText(English(captions::HelpAboutItem));

  form.BmpGroupBox->setTitle(English(captions::BmpGroupBox));
  form.BmpLoad->setText(English(captions::BmpLoad));
  form.BmpClear->setText(English(captions::BmpClear));
  form.ColorGroupBox->setTitle(English(captions::ColorGroupBox));
  // Each label is resized to fit its new text, so an English caption that is longer than the
  // built-in one is not clipped.
  for (auto [label, caption] : {std::pair{form.NormalDLabel, captions::NormalDLabel},
                                {form.FirstDLabel, captions::FirstDLabel},
                                {form.NormalLLabel, captions::NormalLLabel},
                                {form.LastLLabel, captions::LastLLabel},
                                {form.ZLabel0, captions::ZLabel0},
                                {form.ZLabel2, captions::ZLabel2}}) {
    label->setText(English(caption));
    label->adjustSize();
  }
  form.VertGroupBox->setTitle(English(captions::VertGroupBox));
  form.OpRadioButton0->setText(English(captions::OpRadioButton0));
  form.OpRadioButton1->setText(English(captions::OpRadioButton1));
  form.OpRadioButton2->setText(English(captions::OpRadioButton2));
  form.ZGroupBox->setTitle(English(captions::ZGroupBox));

  form.DeleteOne->setText(English(captions::DeleteOne));
  form.DeleteAll->setText(English(captions::DeleteAll));
  form.FinishItem->setText(English(captions::FinishItem));
  form.DivideItem->setText(English(captions::DivideItem));
  form.ModifyItem->setText(English(captions::ModifyItem));
  form.CancelItem->setText(English(captions::CancelItem));

  // Exactly eleven controls get English tooltips; the two menu hints kept in both languages are
  // never set here.
  form.BmpLoad->setToolTip(English(hints::BmpLoad));
  form.BmpClear->setToolTip(English(hints::BmpClear));
  form.OpRadioButton0->setToolTip(English(hints::OpRadioButton0));
  form.OpRadioButton1->setToolTip(English(hints::OpRadioButton1));
  form.OpRadioButton2->setToolTip(English(hints::OpRadioButton2));
  form.NormalDPanel->setToolTip(English(hints::NormalDPanel));
  form.FirstDPanel->setToolTip(English(hints::FirstDPanel));
  form.NormalLPanel->setToolTip(English(hints::NormalLPanel));
  form.LastLPanel->setToolTip(English(hints::LastLPanel));
  form.ZScrollBar0->setToolTip(English(hints::ZScrollBar0));
  form.ZScrollBar1->setToolTip(English(hints::ZScrollBar1));
}

}  // namespace stelvik
