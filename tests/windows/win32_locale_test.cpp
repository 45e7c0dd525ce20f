// Windows' names of the user's language taken as gettext's locale names, so that the
// catalogue of that language is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/translation.hpp"

namespace kerval {
namespace {

TEST(Win32LocaleTest, WindowsLocaleNamesBecomeGettextNames) {
  // Tags as BCP 47 and Windows write them: language, optional script, optional region.
  const struct {
    const char* tag;
    const char* name;
  } cases[] = {
      {"ja-JP", "ja_JP"},
      {"de-DE", "de_DE"},
      {"th-TH", "th_TH"},
      {"zh-CN", "zh_CN"},
      {"zh-TW", "zh_TW"},
      {"zh-Hant-TW", "zh_TW"},
      {"zh-Hans", "zh_CN"},
      {"zh-Hant", "zh_TW"},
      {"sr-Latn-RS", "sr_RS"},
      {"es-419", "es_419"},
      {"fr", "fr"},
      {"RU-ru", "ru_RU"},
      {"", ""},
      {"x", ""},
      {"1234", ""},
  };
  for (const auto& one : cases) EXPECT_EQ(windows_locale_name(one.tag), one.name) << one.tag;
}

TEST(Win32LocaleTest, TheCataloguesAreBesideTheProgram) {
  const std::string folder = installed_catalogue_folder();
  ASSERT_TRUE(folder.ends_with("\\locale")) << folder;
  const std::string beside = folder.substr(0, folder.size() - 6) + "win32_locale_test.exe";
  EXPECT_TRUE(std::filesystem::exists(std::u8string(beside.begin(), beside.end()))) << beside;
}

}  // namespace
}  // namespace kerval
