// The text screen start-up: the video driver rule and the window icon's mask.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup_icon.h"
#include "startup.h"

namespace {

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(DisplayDriver, TheUsersEnvironmentWinsOverTheSetting) {
  struct Case {
    const char* name;
    std::optional<std::string> env_before;
    std::vector<std::optional<std::string>> settings;  // one call each, as restarts do
    std::optional<std::string> env_after;
  };
  const Case kCases[] = {
      {"environment set: kept, also after a restart", "x11", {"dummy", "dummy"}, "x11"},
      {"an empty environment value is the user's too", "", {"dummy"}, ""},
      {"no environment: the setting is used", std::nullopt, {"dummy"}, "dummy"},
      {"empty setting: left alone", std::nullopt, {""}, std::nullopt},
      {"its own earlier value is not the user's", std::nullopt, {"dummy", "fbcon"}, "fbcon"},
      {"an empty setting later keeps the earlier value", std::nullopt, {"dummy", ""}, "dummy"},
  };
  const std::optional<std::string> saved = Env("SDL_VIDEODRIVER");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.env_before) {
      setenv("SDL_VIDEODRIVER", c.env_before->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    DisplayDriverChoice choice;
    for (const auto& setting : c.settings) choice.Apply(setting);
    EXPECT_EQ(Env("SDL_VIDEODRIVER"), c.env_after);
  }
  if (saved) {
    setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

TEST(Icon, OnlyExactBlackIsTransparent) {
  std::vector<uint8_t> image(3072, 0);
  auto paint = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
    image[3 * i] = r;
    image[3 * i + 1] = g;
    image[3 * i + 2] = b;
  };
  paint(0, 0, 0, 1);      // first pixel: the top bit of byte 0
  paint(7, 1, 0, 0);      // last bit of byte 0
  paint(9, 0, 1, 0);      // second pixel of byte 1
  paint(32, 255, 255, 255);  // second row begins at byte 4
  paint(1023, 9, 9, 9);   // last pixel: the low bit of byte 127
  const std::array<uint8_t, 128> mask = IconMask(image.data());
  EXPECT_EQ(mask[0], 0x81);
  EXPECT_EQ(mask[1], 0x40);
  EXPECT_EQ(mask[4], 0x80);
  EXPECT_EQ(mask[127], 0x01);
  int set_bits = 0;
  for (uint8_t byte : mask) set_bits += __builtin_popcount(byte);
  EXPECT_EQ(set_bits, 5);
}

TEST(Icon, TheProgramsIconHasATransparentBorderAndAnOpaqueMiddle) {
  EXPECT_EQ(setup_icon_w, 32);
  EXPECT_EQ(setup_icon_h, 32);
  const std::array<uint8_t, 128> mask = IconMask(setup_icon_data);
  EXPECT_EQ(mask[0], 0x00);          // the top-left corner is background
  EXPECT_NE(mask[16 * 4 + 1], 0x00);  // the screen in the middle is drawn
}

}  // namespace
