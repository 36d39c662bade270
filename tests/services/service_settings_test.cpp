// [Services][Settings] settings.json: what a good file gives, what a bad one
// reports (once) and leaves empty, and the masked form keys are shown in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/engine_fixture.h"
#include "common/temp_folder.h"
#include "engine/content.h"
#include "services/sdk/ServiceSettings.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Follows the settings from file to use in three layers. ServiceSettings::parse turns JSON into
// values and collects problems as text, leaving a refused value at its default; masked shortens a
// key for display; of(engine) reads settings.json from the loaded content folder, logs what went
// wrong as one line and does not repeat it on later calls. The plain tests cover the first two
// layers, the fixture tests the third. This path leads to the game's own content folder, for
// checking the authored file.
const fs::path kContent = fs::path(SMASHBELT_TEST_DATA) / ".." / ".." / "content";

TEST(ServiceSettings, TheAuthoredFileIsCompleteAndWellFormed) {
  std::ifstream in(kContent / "settings.json");
  // Fatal, because json::parse throws on a stream that could not be opened.
  ASSERT_TRUE(in) << "content/settings.json is missing";
  std::vector<std::string> problems;
  const ServiceSettings s = ServiceSettings::parse(json::parse(in), problems);
  // front() is evaluated just when the expectation fails, and then the list has an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (const auto& [name, value] : std::vector<std::pair<const char*, std::string>>{
           {"ads.appKey", s.adMediationAppKey},         {"attribution.devKey", s.attributionDevKey},
           {"attribution.starterDevKey", s.attributionStarterDevKey},
           {"store.packageName", s.packageName},        {"share.link", s.shareLink},
           {"share.title", s.shareTitle},               {"share.description", s.shareDescription},
           {"legal.privacyUrl", s.privacyUrl},          {"legal.termsUrl", s.termsUrl}})
    EXPECT_FALSE(value.empty()) << name;
  EXPECT_TRUE(ServiceSettings::isUuid(s.pushAppId));
  EXPECT_TRUE(ServiceSettings::isUuid(s.pushStarterAppId));
  EXPECT_NE(s.pushAppId, s.pushStarterAppId) << "the two push start-ups use different identifiers";
  // 12 is the length from which masked shows a prefix; a shorter key comes out as four stars.
  EXPECT_GE(s.adMediationAppKey.size(), 12u) << "a key this short cannot be shown even masked";
}

TEST(ServiceSettings, BadValuesAreReportedAndStayAtTheirSafeDefaults) {
  struct Case {
    const char* id;
    const char* file;
    const char* problemPart;  // "" for a clean file
    // Looks at the values themselves, as a reported problem does not prove that the bad value was
    // kept out.
    std::function<bool(const ServiceSettings&)> holds;
  };
  const Case cases[] = {
      {"good", R"({"store": {"packageName": "a.b"}, "ads": {"rewardedVideoAvailable": true, "videoSeconds": 2.5}})", "",
       [](const ServiceSettings& s) { return s.packageName == "a.b" && s.rewardedVideoAvailable && s.videoSeconds == 2.5f; }},
      {"empty object", "{}", "", [](const ServiceSettings& s) { return s.packageName.empty() && !s.rewardedVideoAvailable; }},
      {"not an object", "[1, 2]", "expected an object of groups", [](const ServiceSettings& s) { return s.shareLink.empty(); }},
      {"group not an object", R"({"share": "x"})", "share: expected an object", [](const ServiceSettings&) { return true; }},
      {"number for a string", R"({"ads": {"appKey": 12}})", "ads.appKey: expected a string, got 12",
       [](const ServiceSettings& s) { return s.adMediationAppKey.empty(); }},
      {"bad identifier", R"({"push": {"appId": "not-a-uuid"}})", "push.appId: expected a 36-character identifier",
       [](const ServiceSettings& s) { return s.pushAppId.empty(); }},
      {"identifier one short", R"({"push": {"starterAppId": "e41a9d70-3c5b-4e28-a6f1-97b0c2d85e1"}})",
       "push.starterAppId", [](const ServiceSettings& s) { return s.pushStarterAppId.empty(); }},
      {"unknown key", R"({"share": {"lnk": "x"}})", "share.lnk: unknown setting", [](const ServiceSettings&) { return true; }},
      {"string for a bool", R"({"ads": {"rewardedVideoAvailable": "yes"}})", "ads.rewardedVideoAvailable",
       [](const ServiceSettings& s) { return !s.rewardedVideoAvailable; }},
      {"no video length", R"({"ads": {"videoSeconds": 0}})", "ads.videoSeconds",
       [](const ServiceSettings& s) { return s.videoSeconds == 5.f; }},
      {"fractional amount", R"({"ads": {"rewardAmount": 1.5}})", "ads.rewardAmount",
       [](const ServiceSettings& s) { return s.rewardAmount == 0; }},
      {"one bad, one good", R"({"legal": {"privacyUrl": false, "termsUrl": "https://t"}})", "legal.privacyUrl",
       [](const ServiceSettings& s) { return s.privacyUrl.empty() && s.termsUrl == "https://t"; }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    // Each text is valid JSON, so json::parse does not throw and the judging is left to
    // ServiceSettings::parse.
    const ServiceSettings s = ServiceSettings::parse(json::parse(c.file), problems);
    std::string all;
    for (const auto& p : problems) all += p + "; ";
    // An empty problemPart asks for no problem at all; otherwise the part may appear anywhere in
    // the joined messages, so a row does not pin their number.
    if (*c.problemPart == '\0')
      EXPECT_TRUE(problems.empty()) << c.id << ": " << all;
    else
      EXPECT_NE(all.find(c.problemPart), std::string::npos) << c.id << ": " << all;
    EXPECT_TRUE(c.holds(s)) << c.id;
  }
  std::vector<std::string> problems;
  // Unlike the number refused for ads.appKey, which the report quotes as "got 12", a refused
  // identifier must not be quoted.
  ServiceSettings::parse(json::parse(R"({"push": {"appId": "secret-identifier-value"}})"), problems);
  // Fatal, so that problems[0] exists below.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].find("secret"), std::string::npos) << "a malformed key is still a key: " << problems[0];
}

TEST(ServiceSettings, KeysAreMaskedToAShortPrefix) {
  struct Case {
    const char* id;
    std::string key;
    std::string want;
  };
  // At 11 characters nothing is shown, at 12 the first four are. The last row has 18 bytes, long
  // enough, but its first four would cut the second three-byte character after one byte. Its
  // literal is split because the hex escape would otherwise swallow the letters that follow.
  const Case cases[] = {
      {"none", "", ""},
      {"too short to hide", "abc123", "****"},
      {"eleven", "abcdefghijk", "****"},
      {"long", "c7d3a41e9b5f", "c7d3..."},
      {"uuid", "5b2f6c1e-8d4a-4f3b-9e7c-2a1d0f6b8c34", "5b2f..."},
      {"not plain text", "\xe2\x82\xac\xe2\x82\xac" "abcdefghijkl", "****"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServiceSettings::masked(c.key), c.want) << c.id;
}

// Gives ServiceSettings::of a real folder on disk to read from; a test that does not call
// useContent has no content folder loaded.
class SettingsFile : public testing_support::EngineTest {
 protected:
  // A content folder with an empty build list and, unless null, this settings text.
  void useContent(const char* settingsText) {
    // The build list names no scenes, since these tests need the folder and not a scene.
    dir_.write("build.json", R"({"scenes": []})");
    if (settingsText) dir_.write("settings.json", settingsText);
    std::string error;
    ASSERT_TRUE(engine.content().loadDirectory(dir_.path(), engine.assets(), error)) << error;
  }
  testing_support::TempFolder dir_{"smashbelt-settings"};
};

TEST_F(SettingsFile, AMissingFileGetsOneClearLineAndEmptyValues) {
  useContent(nullptr);
  const ServiceSettings& s = ServiceSettings::of(engine);
  // The second call must add no line: the count of one below covers both calls.
  ServiceSettings::of(engine);
  EXPECT_TRUE(s.adMediationAppKey.empty() && s.privacyUrl.empty() && !s.rewardedVideoAvailable);
  ASSERT_EQ(engine.log().lines().size(), 1u) << logText();
  EXPECT_NE(logText().find("settings.json: cannot be read"), std::string::npos) << logText();
}

TEST_F(SettingsFile, WithoutAContentFolderNothingIsReadFromTheWorkingDirectory) {
  EXPECT_TRUE(ServiceSettings::of(engine).packageName.empty());
  ASSERT_EQ(engine.log().lines().size(), 1u) << logText();
  EXPECT_NE(logText().find("no content folder is loaded"), std::string::npos) << logText();
}

TEST_F(SettingsFile, AMalformedFileGetsOneClearLine) {
  // The trailing comma and missing brace break the file after a good packageName, which must not
  // be taken from it.
  useContent(R"({"store": {"packageName": "a.b"},)");
  EXPECT_TRUE(ServiceSettings::of(engine).packageName.empty());
  ServiceSettings::of(engine);
  ASSERT_EQ(engine.log().lines().size(), 1u) << logText();
  EXPECT_NE(logText().find("settings.json: not valid JSON"), std::string::npos) << logText();
}

TEST_F(SettingsFile, BadValuesShareOneLineAndTheRestIsRead) {
  // Two groups each hold a bad value, and both problems must still share a line; termsUrl, beside
  // a bad neighbour, must be read.
  useContent(R"({"store": {"packageName": 5}, "legal": {"termsUrl": "https://t", "privacyUrl": []}})");
  const ServiceSettings& s = ServiceSettings::of(engine);
  EXPECT_EQ(s.termsUrl, "https://t");
  ASSERT_EQ(engine.log().lines().size(), 1u) << logText();
  EXPECT_NE(logText().find("store.packageName"), std::string::npos);
  EXPECT_NE(logText().find("legal.privacyUrl"), std::string::npos);
}

}  // namespace
