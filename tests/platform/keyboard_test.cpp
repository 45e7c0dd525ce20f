// The key queue and poll_key under the headless backend.
#include <gtest/gtest.h>

#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/screen.hpp"

namespace kerval {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  // The key queue, script, feeder and present counter are globals shared by the tests, so each
  // test starts from a reset.
  void SetUp() override { reset_headless_platform(); }
};

TEST_F(KeyboardTest, KeysComeOutInArrivalOrder) {
  push_key("a");
  push_key("\r");
  // The explicit length keeps the leading zero byte; built from the bare literal, the string would
  // end there and be empty.
  push_key(std::string("\0;", 2));
  EXPECT_EQ(poll_key(), "a");
  EXPECT_EQ(poll_key(), "\r");
  EXPECT_EQ(poll_key(), std::string("\0;", 2));
}

TEST_F(KeyboardTest, ASixteenthKeyPushesOutTheOldest) {
  // The queue holds 15 keys: the 16th push drops "1" and the 17th drops "2", leaving "3" to "17".
  for (int k = 1; k <= 17; ++k) push_key(std::to_string(k));
  EXPECT_EQ(key_queue.count, 15u);
  for (int k = 3; k <= 17; ++k) EXPECT_EQ(poll_key(), std::to_string(k));
  EXPECT_EQ(key_queue.count, 0u);
}

TEST_F(KeyboardTest, AnEmptyQueueGivesTheEmptyStringAfterWaiting) {
  // The feeder stands for a keyboard on which nothing was typed during the wait.
  int waits = 0;
  headless_feeder = [&] {
    ++waits;
    // The empty entry ends the wait without a key; with nothing scripted, poll_key would throw
    // ScriptExhausted.
    headless_script.push_back("");
  };
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(waits, 1);
}

TEST_F(KeyboardTest, AWaitingPollPresentsTheChangedScreenOnce) {
  headless_script = {"x", "y"};
  screen_changed = true;
  EXPECT_EQ(poll_key(), "x");
  EXPECT_EQ(poll_key(), "y");
  // Two polls but one present: the first uses up the change, so the second has nothing new to
  // show.
  EXPECT_EQ(headless_presents, 1);
}

TEST_F(KeyboardTest, ARunOutOfKeysEndsTheScriptedRun) { EXPECT_THROW(poll_key(), ScriptExhausted); }

}  // namespace
}  // namespace kerval
