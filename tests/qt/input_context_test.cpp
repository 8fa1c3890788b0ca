// Other Qt programs type with the keyboard through its input-method plugin
// (QT_IM_MODULE=fumblo): a line edit, a plain-text edit and a QML text field
// receive what touches on the panel type, and a password field teaches the
// keyboard nothing.
#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "build_settings.h"
#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"

namespace fumblo {
namespace {

using namespace keyid;

testing::TempDir* dataDir = nullptr;  // the plugin's data folder, made in main()

QWindow* panelWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->objectName() == "fumblo-panel") return window;
  }
  return nullptr;
}

bool panelShown() {
  QCoreApplication::processEvents();
  const QWindow* panel = panelWindow();
  return panel && panel->isVisible();
}

// A keyboard model laid out like the panel and fed the same touches, so its
// page follows the panel's and tells where each key is.
class KeyMap {
 public:
  explicit KeyMap(QSize size) {
    document_.setNeedsInputModeSwitchKey(true);
    controller_.viewDidLoad();
    controller_.view().layoutSubviews({static_cast<double>(size.width()), static_cast<double>(size.height())});
    controller_.viewWillLayoutSubviews();
    controller_.viewWillAppear();
  }
  bool has(const std::string& id) const { return controller_.view().indexOf(id).has_value(); }
  QPoint centre(const std::string& id) const {
    const KeyboardView& view = controller_.view();
    const auto index = view.indexOf(id);
    EXPECT_TRUE(index) << id << " is not on the page";
    const Rect f = index ? view.keys()[*index].frame : Rect{};
    return {static_cast<int>(f.midX()), static_cast<int>(f.midY())};
  }
  // The focus moved to a field that says what it is for, as the panel sees it.
  void fieldAsks(FieldPurpose purpose) {
    controller_.setFieldPurpose(purpose);
    controller_.fieldDidChange();
  }
  void touched(QPoint at) {
    const Point p{static_cast<double>(at.x()), static_cast<double>(at.y())};
    controller_.view().touchesBegan({{1, p}});
    controller_.view().touchesEnded({{1, p}});
  }

 private:
  ManualQueue queue_;
  MemoryTextDocument document_{&queue_};
  MemoryPreferences preferences_;
  RecordingFeedback feedback_;
  NameSetResources resources_;
  KeyboardViewController controller_{{queue_, document_, preferences_, feedback_, resources_}};
};

// Touches on the shown panel, one finger at a time.
class Panel {
 public:
  Panel() : window_(panelWindow()), keys_(window_ ? window_->size() : QSizeF(kDesignWidth, kDesignHeight).toSize()) {}
  explicit operator bool() const { return window_ && window_->isVisible(); }

  void tap(std::initializer_list<std::string> ids) {
    for (const auto& id : ids) {
      const QPoint at = keys_.centre(id);
      QTest::touchEvent(window_, device_.get()).press(0, at);
      QTest::touchEvent(window_, device_.get()).release(0, at);
      keys_.touched(at);
    }
  }
  void type(const std::vector<std::string>& ids) {
    for (const auto& id : ids) tap({id});
  }
  void fieldAsks(FieldPurpose purpose) { keys_.fieldAsks(purpose); }
  bool has(const std::string& id) const { return keys_.has(id); }
  // Holds the space bar and slides the finger left.
  void dragSpaceLeft(int points) {
    QPoint at = keys_.centre(kSpace);
    QTest::touchEvent(window_, device_.get()).press(0, at);
    for (int moved = 0; moved < points; moved += 6) {
      at.rx() -= 6;
      QTest::touchEvent(window_, device_.get()).move(0, at);
    }
    QTest::touchEvent(window_, device_.get()).release(0, at);
  }

 private:
  QWindow* window_;
  KeyMap keys_;
  std::unique_ptr<QPointingDevice> device_{QTest::createTouchDevice()};
};

const std::vector<std::string> kAnnyeong{"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ", "ㅎ", "ㅏ", "ㅅ", "ㅔ", "ㅇ", "ㅛ"};

// A field of any toolkit, seen from the program that owns it.
struct Field {
  std::function<QString()> text;
  std::function<int()> cursor;
};

// Types into a focused field and checks every step by the field's own account.
void typeEverything(const Field& field) {
  Panel panel;
  ASSERT_TRUE(panel);
  panel.type(kAnnyeong);
  EXPECT_EQ(field.text().toStdString(), "안녕하세요");
  panel.tap({kSpace, kLang, kShift, "h", "e", "l", "l", "o", kMode, "."});
  EXPECT_EQ(field.text().toStdString(), "안녕하세요 Hello.");
  panel.tap({kBack, kBack});
  EXPECT_EQ(field.text().toStdString(), "안녕하세요 Hell");
  EXPECT_EQ(field.cursor(), field.text().size());

  // The space bar slides the cursor left by whole characters; typing goes there.
  panel.tap({kMode});
  panel.dragSpaceLeft(60);
  const int cursor = field.cursor();
  EXPECT_LT(cursor, field.text().size());
  EXPECT_GE(cursor, 0);
  QString expected = field.text();
  expected.insert(cursor, "x");
  panel.tap({"x"});
  EXPECT_EQ(field.text(), expected);
  panel.tap({kLang});  // leave the keyboard on its Korean page
}

class InputContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(qgetenv("QT_IM_MODULE"), "fumblo");
    window.resize(390, 300);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(line);
    layout->addWidget(plain);
    layout->addWidget(password);
    layout->addWidget(button);
    password->setEchoMode(QLineEdit::Password);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    button->setFocus();
    EXPECT_FALSE(panelShown()) << "focus left the fields";
  }

  QWidget window;
  QLineEdit* line = new QLineEdit(&window);
  QPlainTextEdit* plain = new QPlainTextEdit(&window);
  QLineEdit* password = new QLineEdit(&window);
  QPushButton* button = new QPushButton("OK", &window);
};

TEST_F(InputContextTest, ALineEditTakesEverything) {
  line->setFocus();
  ASSERT_TRUE(panelShown());
  typeEverything({[&] { return line->text(); }, [&] { return line->cursorPosition(); }});
}

TEST_F(InputContextTest, APlainTextEditTakesEverythingAcrossParagraphs) {
  plain->setPlainText("첫 줄");
  plain->moveCursor(QTextCursor::End);
  plain->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.tap({kReturn});
  EXPECT_EQ(plain->toPlainText().toStdString(), "첫 줄\n");
  // Backspace at a paragraph's start joins it to the one before.
  panel.tap({kBack});
  EXPECT_EQ(plain->toPlainText().toStdString(), "첫 줄");
  plain->clear();
  typeEverything({[&] { return plain->toPlainText(); }, [&] { return plain->textCursor().position(); }});
}

// Each key is one edit of the field, also one that rewrites the syllable
// before it (안ㄴ + ㅕ = 안녀): the field lays out and repaints once a key.
TEST_F(InputContextTest, EachKeyIsOneEditOfTheField) {
  int edits = 0;
  QObject::connect(line, &QLineEdit::textChanged, [&] { ++edits; });
  QObject::connect(plain, &QPlainTextEdit::textChanged, [&] { ++edits; });
  for (QWidget* field : std::initializer_list<QWidget*>{line, plain}) {
    field->setFocus();
    ASSERT_TRUE(panelShown());
    edits = 0;
    Panel().type(kAnnyeong);
    EXPECT_EQ(edits, static_cast<int>(kAnnyeong.size())) << field->metaObject()->className();
  }
  EXPECT_EQ(line->text().toStdString(), "안녕하세요");
  EXPECT_EQ(plain->toPlainText().toStdString(), "안녕하세요");
}

TEST_F(InputContextTest, AComposedSyllableKeepsItsPlaceBeforeDigitsAndReturn) {
  plain->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.tap({"ㄱ", "ㅏ", kMode, "1", kMode, "ㄴ", "ㅏ", kReturn, "ㄷ", "ㅏ"});
  EXPECT_EQ(plain->toPlainText().toStdString(), "가1나\n다");
}

// An emoji from the emoji page is one character of the field, and one
// backspace takes it back, a sequence joined by ZWJ as much as a face.
TEST_F(InputContextTest, EmojiArriveWholeAndBackspaceTakesEachWhole) {
  line->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.tap({"ㅇ", "ㅏ", "ㄴ", "ㄴ", "ㅕ", "ㅇ", kSpace, kMode, kEmoji, "😂"});
  EXPECT_EQ(line->text().toStdString(), "안녕 😂");
  panel.tap({kBack});
  EXPECT_EQ(line->text().toStdString(), "안녕 ");
  panel.tap({"😂", emojiTab(2)});
  while (!panel.has("👨‍👩‍👧‍👦")) panel.tap({kEmojiNext});
  panel.tap({"👨‍👩‍👧‍👦"});
  EXPECT_EQ(line->text().toStdString(), "안녕 😂👨‍👩‍👧‍👦");
  EXPECT_EQ(line->cursorPosition(), line->text().size());
  panel.tap({kBack});
  EXPECT_EQ(line->text().toStdString(), "안녕 😂");
  panel.tap({kMode});  // leave the keyboard on its Korean page
}

// A field for a phone number opens the number page with + * #; the next
// ordinary field has the letters again.
TEST_F(InputContextTest, APhoneFieldOpensTheNumberPageAndTheNextFieldTheLetters) {
  auto* phone = new QLineEdit(&window);
  window.layout()->addWidget(phone);
  phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  phone->show();
  phone->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.fieldAsks(FieldPurpose::phone);
  panel.tap({"+", "8", "2", "1", "0", "*", "#"});
  EXPECT_EQ(phone->text().toStdString(), "+8210*#");
  line->setFocus();
  ASSERT_TRUE(panelShown());
  panel.fieldAsks(FieldPurpose::text);
  panel.tap({"ㄱ", "ㅏ"});
  EXPECT_EQ(line->text().toStdString(), "가");
  delete phone;
}

TEST_F(InputContextTest, BackspaceRemovesASelectionAndTypingReplacesOne) {
  line->setText("하나 둘 셋");
  line->setFocus();
  ASSERT_TRUE(panelShown());
  line->setSelection(3, 1);  // "둘"
  Panel panel;
  panel.tap({kBack});
  EXPECT_EQ(line->text().toStdString(), "하나  셋");
  EXPECT_EQ(line->cursorPosition(), 3);
  line->setSelection(0, 2);  // "하나"
  panel.tap({"ㄴ", "ㅔ", "ㅅ"});
  EXPECT_EQ(line->text().toStdString(), "넷  셋");
}

TEST_F(InputContextTest, AFieldThatRefusesInsertsLosesNothing) {
  line->setMaxLength(5);
  line->setText("abcde");
  line->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.type({"ㄱ", "ㅏ", "ㄴ"});
  EXPECT_EQ(line->text().toStdString(), "abcde");
  line->setMaxLength(32767);
  line->setValidator(new QIntValidator(line));
  line->setText("2024");
  panel.type({"ㅇ", "ㅣ", "ㄹ"});
  EXPECT_EQ(line->text().toStdString(), "2024");
  line->setValidator(nullptr);
}

TEST_F(InputContextTest, BackspaceOnASelectionEitherWayRemovesOnlyTheSelection) {
  line->setText(" 끝");
  line->setCursorPosition(0);
  line->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.type({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"});
  ASSERT_EQ(line->text().toStdString(), "한글 끝");
  line->setSelection(2, 2);  // " 끝", selected forwards from the word's end
  panel.tap({kBack});
  EXPECT_EQ(line->text().toStdString(), "한글");
  panel.type({"ㅎ", "ㅏ"});
  line->setSelection(3, -2);  // "글하", selected backwards
  panel.tap({kBack});
  EXPECT_EQ(line->text().toStdString(), "한");
  panel.type({"ㅏ"});
  EXPECT_EQ(line->text().toStdString(), "한ㅏ");  // a new word, 한 stays finished
}

TEST_F(InputContextTest, TheGlobeMakesWayAndATapOnTheFieldBringsItBack) {
  line->setFocus();
  ASSERT_TRUE(panelShown());
  Panel().tap({kGlobe});
  EXPECT_FALSE(panelShown());
  // A line edit does not ask for the keyboard by itself.
  QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(5, line->height() / 2));
  ASSERT_TRUE(panelShown());
  // Moving between fields finishes the word in the first one.
  Panel panel;
  panel.tap({"ㄱ", "ㅏ"});
  plain->setFocus();
  ASSERT_TRUE(panelShown());
  panel.tap({"ㄴ", "ㅏ"});
  EXPECT_EQ(line->text().toStdString(), "가");
  EXPECT_EQ(plain->toPlainText().toStdString(), "나");
}

std::optional<Bytes> learnedRecord() {
  SqlitePreferences preferences(dataDir->path(), build::kKeyboardBundleId, build::kAppGroup);
  return preferences.standard()->data(Learner::kStoreKey);
}

TEST_F(InputContextTest, APasswordArrivesAndTeachesNothing) {
  // Ordinary typing changes the learned record (taps are counted)...
  line->setFocus();
  ASSERT_TRUE(panelShown());
  Panel().type(kAnnyeong);
  button->setFocus();
  ASSERT_FALSE(panelShown());
  const auto before = learnedRecord();
  ASSERT_TRUE(before);
  line->setFocus();
  Panel().type(kAnnyeong);
  button->setFocus();
  ASSERT_FALSE(panelShown());
  const auto afterOrdinary = learnedRecord();
  EXPECT_NE(afterOrdinary, before);

  // ...typing a password does not.
  password->setFocus();
  ASSERT_TRUE(panelShown());
  Panel panel;
  panel.tap({kLang, "s", "e", "c", "r", "e", "t", kMode, "1", "2", kBack, kMode, kLang});
  EXPECT_EQ(password->text().toStdString(), "secret1");
  button->setFocus();
  ASSERT_FALSE(panelShown());
  EXPECT_EQ(learnedRecord(), afterOrdinary);
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

TEST(QmlField, ATextFieldTakesEverythingAndAPasswordArrives) {
  QQuickView view;
  view.setSource(QUrl::fromLocalFile(FUMBLO_FIELD_HOST));
  ASSERT_EQ(view.status(), QQuickView::Ready);
  view.show();
  view.requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QQuickItem* field = findItem(view.rootObject(), "field");
  QQuickItem* password = findItem(view.rootObject(), "password");
  ASSERT_TRUE(field && password);
  field->forceActiveFocus();
  ASSERT_TRUE(panelShown());
  typeEverything(
      {[&] { return field->property("text").toString(); }, [&] { return field->property("cursorPosition").toInt(); }});

  password->forceActiveFocus();
  ASSERT_TRUE(panelShown());
  const auto before = learnedRecord();  // kept when the focus moved
  Panel panel;
  panel.tap({kLang, "p", "w", kLang});
  EXPECT_EQ(password->property("text").toString().toStdString(), "pw");
  view.close();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(learnedRecord(), before);
}

}  // namespace
}  // namespace fumblo

int main(int argc, char** argv) {
  // The plugin keeps its data in a fresh folder, read back by the tests.
  fumblo::testing::TempDir data;
  fumblo::dataDir = &data;
  qputenv("FUMBLO_DATA_DIR", QByteArray::fromStdString(data.path().string()));
  qputenv("QT_IM_MODULE", "fumblo");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
