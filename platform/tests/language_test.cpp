/*
 * Checks the language ID that the locale variables give: Japanese gives 1041, and anything else,
 * even "java" or "jv_ID", gives 1033. LC_ALL is read before LC_MESSAGES and LANG.
 */
#include "platform/language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Case {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  int16_t expected;
};

TEST(Language, JapaneseLocaleGives1041) {
  const Case cases[] = {
      {"ja_JP.UTF-8", nullptr, nullptr, 1041},
      {nullptr, "ja", "en_US.UTF-8", 1041},
      {nullptr, nullptr, "ja_JP.eucJP", 1041},
      {"C", nullptr, "ja_JP.UTF-8", 1033},  // LC_ALL wins
      {"", nullptr, "ja_JP.UTF-8", 1041},   // an empty variable is unset
      {nullptr, nullptr, "jv_ID", 1033},
      {nullptr, nullptr, "java", 1033},
      {nullptr, nullptr, nullptr, 1033},
  };
  for (const Case& c : cases) {
    auto set = [](const char* name, const char* value) {
      // A null value unsets the variable, so each case sees exactly the three values it lists.
      value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(platform::GetSystemDefaultLangID(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
