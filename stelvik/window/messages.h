/*
 * Holds each editor message as four texts and shows it through the platform's message box.
 * Japanese or English is picked on each call from the document's LanguageId. Show gives an OK box
 * with the exclamation icon, and Refuse sounds the asterisk beep before the same box. Confirm
 * gives an OK/Cancel question box and returns true only for OK.
 */
#pragma once
// The message boxes of the outline extruder's window: the editor's
// refusals, its questions and its errors, each with its caption, in the
// program's language.

#include "platform/dialogs.h"
#include "platform/language.h"
#include "window/mainform.h"

namespace stelvik {

// A message box of the editor: text and caption in the program's language.
struct Message {
  // UTF-8 literals; the English pair is used for any LanguageId other than kLangJapanese.
  const char* japanese;
  const char* english;
  const char* japaneseCaption;
  const char* englishCaption;
};

// Compile-time aggregates of string literals, so every Message lives for the whole program and is
// passed by reference.
inline constexpr Message kLinesCross{"ラインが交差しています。", "This line cross others.", "エラー",
                              "Error"};
inline constexpr Message kDotTooNear{"点が近すぎます。", "This dot is too near others", "エラー", "Error"};
inline constexpr Message kCannotDelete{"これ以上、頂点を削除できません。", "You cannot delete dot more.",
                                "エラー", "Error"};
inline constexpr Message kEraseImage{"現在作成されているイメージを破棄してよろしいですか？",
                              "Do you erase this image?", "確認", "Confirmation"};
inline constexpr Message kAbandonData{"データを消去します。よろしいですか？",
                               "This command will abandon current data.\nAre you sure?", "確認",
                               "Confirmation"};
inline constexpr Message kNotBitmap{"このファイルはBMPファイルとして読み込めません。",
                             "This file cannot be read as a BMP file.", "エラー", "Error"};
inline constexpr Message kTruncatedBitmap{"BMPファイルが途中で切れています。",
                                   "This BMP file is cut short.", "エラー", "Error"};
inline constexpr Message kBitmapTooLarge{"ビットマップが大きすぎます（縦横8192ピクセルまで）。",
                                  "This bitmap is too large (8192 pixels a side at most).",
                                  "エラー", "Error"};
inline constexpr Message kBitmapTooManyPixels{"ビットマップが大きすぎます（合計16777216ピクセルまで）。",
                                       "This bitmap is too large (16777216 pixels in all at most).",
                                       "エラー", "Error"};
inline constexpr Message kOutOfMemory{"メモリが足りないため分割できませんでした。",
                               "There was not enough memory to divide.", "エラー", "Error"};

// Checked anew on each call, so a change to LanguageId affects every later box.
inline bool Japanese(const Document& doc) { return doc.LanguageId == platform::kLangJapanese; }

inline void Show(const Document& doc, const Message& message) {
  const bool japanese = Japanese(doc);
  platform::MessageBox(japanese ? message.japanese : message.english,
                       japanese ? message.japaneseCaption : message.englishCaption,
                       platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// An edit refused: the asterisk beep, then the box.
inline void Refuse(const Document& doc, const Message& message) {
  platform::MessageBeep(platform::MsgIcon::Asterisk);
  Show(doc, message);
}

// Any result other than MsgResult::Ok, Cancel included, gives false.
inline bool Confirm(const Document& doc, const Message& message) {
  const bool japanese = Japanese(doc);
  return platform::MessageBox(japanese ? message.japanese : message.english,
                              japanese ? message.japaneseCaption : message.englishCaption,
                              platform::MsgButtons::OkCancel,
                              platform::MsgIcon::Question) == platform::MsgResult::Ok;
}

}  // namespace stelvik
