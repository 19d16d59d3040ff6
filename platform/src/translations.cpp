/*
 * Installs Qt's own Japanese translations of qtbase when the language is Japanese and removes them
 * otherwise; it fails only when the Japanese file cannot be loaded.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "platform/language.h"

namespace platform {

bool SelectQtTranslations(int16_t languageId) {
  // Owned by the application object; at most one is installed.
  static QPointer<QTranslator> installed;
  const bool japanese = languageId == kLangJapanese;
  // A repeated Japanese call keeps the translator already installed.
  if (installed && japanese) return true;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  if (!japanese) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // After a failed load the earlier translator is already gone, so Qt's strings stay untranslated.
  if (!translator->load(QLocale(QLocale::Japanese), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace platform
