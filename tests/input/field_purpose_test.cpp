#include <gtest/gtest.h>

#include <algorithm>

#include "input/controller_fixture.h"
#include "surface/key_ids.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class FieldPurposeTest : public ControllerTest {
 protected:
  // The focus moves to a field that says what it is for.
  void focus(FieldPurpose purpose) {
    controller.setFieldPurpose(purpose);
    controller.fieldDidChange();
  }
  bool hasKey(const std::string& id) const { return controller.view().indexOf(id).has_value(); }
  std::vector<std::string> bottomRow() const {
    std::vector<std::string> out;
    for (const Key& key : controller.view().keys()) {
      if (key.row == 3) out.push_back(key.id);
    }
    return out;
  }
};

TEST_F(FieldPurposeTest, ThePurposeChoosesThePageAndItsKeys) {
  struct Case {
    FieldPurpose purpose;
    Page page;
    std::vector<std::string> bottom;  // the bottom row (this field needs no globe)
  };
  const std::vector<std::string> letters{kMode, kLang, kSpace, kReturn};
  const std::vector<std::string> numbers{kMode, kLang, kEmoji, kSpace, kReturn};
  const std::vector<Case> cases{
      {FieldPurpose::unknown, Page::hangul, letters},
      {FieldPurpose::text, Page::hangul, letters},
      {FieldPurpose::digits, Page::number, numbers},
      {FieldPurpose::number, Page::number, numbers},
      {FieldPurpose::phone, Page::number, numbers},
      {FieldPurpose::pin, Page::number, numbers},
      {FieldPurpose::email, Page::english, {kMode, kLang, "@", kSpace, ".", kReturn}},
      {FieldPurpose::url, Page::english, {kMode, kLang, "/", kSpace, ".", kReturn}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.purpose));
    focus(c.purpose);
    EXPECT_EQ(controller.view().page(), c.page);
    EXPECT_EQ(bottomRow(), c.bottom);
    // Only a phone field has the dialling keys on its number page.
    const bool dials = hasKey("+") && hasKey("*") && hasKey("#");
    EXPECT_EQ(dials, c.purpose == FieldPurpose::phone);
    EXPECT_EQ(hasKey("₩"), c.page == Page::number && c.purpose != FieldPurpose::phone);
    // The next field that asks for text opens where the user was.
    focus(FieldPurpose::text);
    EXPECT_EQ(controller.view().page(), Page::hangul);
    EXPECT_EQ(bottomRow(), letters);
  }
}

TEST_F(FieldPurposeTest, APhoneFieldTypesPlusStarAndHash) {
  focus(FieldPurpose::phone);
  touch({"+", "8", "2", "1", "0", "*", "#"});
  EXPECT_EQ(host(), "+8210*#");
  EXPECT_EQ(controller.view().page(), Page::number);
}

TEST_F(FieldPurposeTest, AnAddressFieldHasItsMarksOneTapAway) {
  focus(FieldPurpose::email);
  touch({"m", "e", "@", "a", ".", "k", "r"});
  EXPECT_EQ(host(), "me@a.kr");
  focus(FieldPurpose::url);
  touch({"a", ".", "k", "r", "/", "x"});
  EXPECT_EQ(host(), "me@a.kra.kr/x");
}

TEST_F(FieldPurposeTest, TheLetterPageComesBackAsTheUserLeftIt) {
  touch({kLang});  // the user types English
  focus(FieldPurpose::number);
  EXPECT_EQ(controller.view().label(kMode), "ABC");
  focus(FieldPurpose::pin);
  focus(FieldPurpose::text);
  EXPECT_EQ(controller.view().page(), Page::english);
  // An address field's English page, left for Korean by the user, stays Korean.
  touch({kLang});
  focus(FieldPurpose::email);
  EXPECT_EQ(controller.view().page(), Page::english);
  touch({kLang});
  focus(FieldPurpose::text);
  EXPECT_EQ(controller.view().page(), Page::hangul);
}

TEST_F(FieldPurposeTest, WithoutAPurposeNothingChanges) {
  focus(FieldPurpose::number);
  focus(FieldPurpose::unknown);
  EXPECT_EQ(controller.view().page(), Page::number);
  // The user's own page in a text field stays when the next text field comes.
  focus(FieldPurpose::text);
  touch({kMode, kSym});
  focus(FieldPurpose::text);
  EXPECT_EQ(controller.view().page(), Page::symbol);
  // Letters asked for in a number field stay for the next text field too.
  focus(FieldPurpose::digits);
  touch({kMode});
  EXPECT_EQ(controller.view().page(), Page::hangul);
  touch({kLang});
  focus(FieldPurpose::text);
  EXPECT_EQ(controller.view().page(), Page::english);
}

TEST_F(FieldPurposeTest, TheWordBeingTypedStaysInItsField) {
  touch({"ㄱ", "ㅏ"});
  focus(FieldPurpose::number);
  touch({"1"});
  EXPECT_EQ(host(), "가1");
  focus(FieldPurpose::text);
  touch({"ㅏ"});
  EXPECT_EQ(host(), "가1ㅏ");
}

}  // namespace
}  // namespace fumblo::testing
