// The SDKs' JSON answers come from outside: nested 100,000 deep or holding a number that does
// not fit, they are refused without overflowing the stack, and the game goes on.
#include <gtest/gtest.h>

#include "services_fixture.h"

namespace {

using nlohmann::json;
using services_testing::ServicesTest;

// Sends unusable JSON through two entrances, the bridge's friends request and the attribution
// SDK's conversion data, and checks that a refusal leaves the earlier list or an empty map, with
// readable data still accepted afterwards.
class HostileAnswers : public ServicesTest {};

// The brackets balance, so nothing but the depth is wrong with it.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

TEST_F(HostileAnswers, AFriendsAnswerTooDeepOrOutOfRangeIsDropped) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step(2);
  social().setGraphResponse(R"({"data": [{"id": "7"}]})");
  bridge().GetfriendsPlaying();
  step();
  const json kept = json::array({{{"id", "7"}}});
  // A non-empty starting value lets the loop tell a dropped answer from one that cleared the list.
  ASSERT_EQ(bridge().friendsPlaying(), kept);
  // 1e400 fits the JSON grammar but exceeds the largest double, about 1.8e308.
  for (const std::string& answer : {R"({"data": )" + kDeep + "}", std::string(R"({"data": [1e400]})")}) {
    social().setGraphResponse(answer);
    bridge().GetfriendsPlaying();
    step();
    EXPECT_EQ(bridge().friendsPlaying(), kept) << answer.substr(0, 40);
  }
}

TEST_F(HostileAnswers, ConversionDataTooDeepIsRefusedInOneLine) {
  addServiceScenes();
  ASSERT_TRUE(start());
  step(2);
  const std::size_t before = engine.log().lines().size();
  EXPECT_TRUE(attribution().conversionDataToMap(R"({"a": )" + kDeep + "}").empty());
  EXPECT_TRUE(attribution().conversionDataToMap(R"({"a": 1e999})").empty());
  const auto lines = engine.log().since(before);
  // One line for each refused text, not one per nesting level.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("conversion data: nested deeper than 256 levels at line 1, column"), std::string::npos)
      << lines[0];
  // Column 7 is where 1e999 begins.
  EXPECT_NE(lines[1].find("conversion data: not valid JSON at line 1, column 7"), std::string::npos) << lines[1];
  EXPECT_EQ(attribution().conversionDataToMap(R"({"a": "b", "n": 2})"),
            (std::map<std::string, std::string>{{"a", "b"}, {"n", "2"}}));
}

}  // namespace
