// The pixels kept for a key's going down: found again only for the same key
// going down on the same keyboard at rest, kept for the last two keyboards.
#include "paint/key_down_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fumblo {
namespace {

// A row of three keys at rest, labelled a, b, c (or shifted: A, B, C).
KeyboardPicture restingRow(bool shifted = false) {
  KeyboardPicture picture{{90, 30}, 2, KBTheme::standard(), Appearance::light, {}, {}, {}};
  for (int i = 0; i < 3; ++i) {
    picture.frames.push_back({i * 30.0, 0, 30, 30});
    KeyCap cap;
    cap.label = std::string(1, static_cast<char>((shifted ? 'A' : 'a') + i));
    picture.caps.push_back(cap);
  }
  return picture;
}

KeyboardPicture withKeyDown(KeyboardPicture picture, size_t key, bool popup = true) {
  picture.caps[key].isDown = true;
  if (popup) {
    PopupLook look;
    look.label.text = picture.caps[key].label;
    picture.popups.push_back(look);
  }
  return picture;
}

QImage painted(QRgb colour) {
  QImage image(180, 60, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

const QRegion kArea(QRect(60, 0, 60, 60));
const qsizetype kRoomy = qsizetype{1} << 30;
const qsizetype kOneArea = 60 * 60 * 4;  // bytes of the area's pixels

TEST(KeyDownPicturesTest, FoundForTheSameKeyGoingDownOnTheSameKeyboard) {
  KeyDownPictures pictures;
  const KeyboardPicture rest = restingRow();
  EXPECT_EQ(pictures.find(rest, withKeyDown(rest, 1)), nullptr) << "nothing kept yet";
  pictures.keep(rest, withKeyDown(rest, 1), painted(0xff112233), kArea, kRoomy);
  const KeyDownPictures::Kept* kept = pictures.find(rest, withKeyDown(rest, 1));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->area, kArea);
  EXPECT_EQ(kept->pixels.size(), QSize(60, 60));
  EXPECT_EQ(kept->pixels.pixel(0, 0), 0xff112233u);
  EXPECT_EQ(pictures.find(rest, withKeyDown(rest, 2)), nullptr) << "another key";
  EXPECT_EQ(pictures.find(rest, withKeyDown(rest, 1, false)), nullptr) << "the same key without its popup";
  EXPECT_EQ(pictures.find(restingRow(true), withKeyDown(restingRow(true), 1)), nullptr) << "another keyboard";
  pictures.clear();
  EXPECT_EQ(pictures.find(rest, withKeyDown(rest, 1)), nullptr);
}

TEST(KeyDownPicturesTest, OnlyOneKeyGoingDownFromRestIsKept) {
  const KeyboardPicture rest = restingRow();
  KeyboardPicture twoDown = withKeyDown(withKeyDown(rest, 0, false), 2);
  KeyboardPicture relabelled = rest;
  relabelled.caps[1].label = "x";
  KeyboardPicture popupAtRest = rest;
  popupAtRest.popups.push_back({});
  struct Case {
    const char* what;
    KeyboardPicture from, to;
  };
  const std::vector<Case> cases{
      {"two keys down", rest, twoDown},
      {"a cap relabelled, not pressed", rest, relabelled},
      {"from a keyboard with a key down", withKeyDown(rest, 0, false), withKeyDown(withKeyDown(rest, 0, false), 2)},
      {"from a keyboard with a popup", popupAtRest, withKeyDown(popupAtRest, 1, false)},
      {"nothing changed", rest, rest},
  };
  for (const Case& c : cases) {
    KeyDownPictures pictures;
    pictures.keep(c.from, c.to, painted(0xff000000), kArea, kRoomy);
    EXPECT_EQ(pictures.find(c.from, c.to), nullptr) << c.what;
  }
}

TEST(KeyDownPicturesTest, TheLastTwoKeyboardsKeepTheirPixels) {
  KeyDownPictures pictures;
  const KeyboardPicture letters = restingRow(), shifted = restingRow(true);
  KeyboardPicture numbers = restingRow();
  for (KeyCap& cap : numbers.caps) cap.label = "1";
  pictures.keep(letters, withKeyDown(letters, 0), painted(0xff0000ff), kArea, kRoomy);
  pictures.keep(shifted, withKeyDown(shifted, 0), painted(0xff00ff00), kArea, kRoomy);
  // A shifted letter, then the letters again: their pixels are still there.
  ASSERT_NE(pictures.find(letters, withKeyDown(letters, 0)), nullptr);
  EXPECT_EQ(pictures.find(letters, withKeyDown(letters, 0))->pixels.pixel(0, 0), 0xff0000ffu);
  pictures.keep(letters, withKeyDown(letters, 1), painted(0xff0000ff), kArea, kRoomy);
  // A third keyboard lets the one kept for longest go: the shifted one.
  pictures.keep(numbers, withKeyDown(numbers, 2), painted(0xffff0000), kArea, kRoomy);
  EXPECT_NE(pictures.find(numbers, withKeyDown(numbers, 2)), nullptr);
  EXPECT_NE(pictures.find(letters, withKeyDown(letters, 1)), nullptr);
  EXPECT_EQ(pictures.find(shifted, withKeyDown(shifted, 0)), nullptr);
}

TEST(KeyDownPicturesTest, NoMoreThanTheBudgetIsKept) {
  KeyDownPictures pictures;
  const KeyboardPicture letters = restingRow(), shifted = restingRow(true);
  const qsizetype budget = 2 * kOneArea;
  pictures.keep(letters, withKeyDown(letters, 0), painted(0xff000000), kArea, budget);
  pictures.keep(letters, withKeyDown(letters, 1), painted(0xff000000), kArea, budget);
  pictures.keep(letters, withKeyDown(letters, 2), painted(0xff000000), kArea, budget);
  EXPECT_EQ(pictures.bytes(), budget);
  EXPECT_EQ(pictures.find(letters, withKeyDown(letters, 2)), nullptr) << "no room for a third key";
  // Kept again, a key takes the room it had.
  pictures.keep(letters, withKeyDown(letters, 1), painted(0xff000000), kArea, budget);
  EXPECT_EQ(pictures.bytes(), budget);
  // Another keyboard's key makes room by letting the older keyboard go.
  pictures.keep(shifted, withKeyDown(shifted, 0), painted(0xff000000), kArea, budget);
  EXPECT_NE(pictures.find(shifted, withKeyDown(shifted, 0)), nullptr);
  EXPECT_EQ(pictures.find(letters, withKeyDown(letters, 0)), nullptr);
  EXPECT_EQ(pictures.bytes(), kOneArea);
}

}  // namespace
}  // namespace fumblo
