/*
 * Checks how text is translated between Chinese and English from a table of pairs, and how it gets
 * the font size of the chosen language. The fixture fills the table in the shared GameData
 * instance, and each test sets the player's language with Speak before it translates. Direct
 * translation, format strings with arguments and UIText components that follow a language message
 * are covered in turn.
 */
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constant.h"
#include "data/game_data.h"
#include "frame/game_system.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/test_support.h"

namespace {

class UITextTest : public testsupport::EngineTest {
 protected:
  UITextTest() {
    // Replaces the whole table. 甲 and Twin stand in two rows each to fix which one wins: the first
    // match, so 甲 gives First and Twin gives 一号.
    GameData::Instance().translation.array = {
        {"开始", "Start"},          {"设置", "Settings"}, {"甲", "First"},
        {"甲", "Second"},           {"一号", "Twin"},     {"二号", "Twin"},
        {"{0}香水", "{0} perfume"}, {"玫瑰", "Rose"}};
  }
  void Speak(Language language) { GameData::Instance().jsonData.PlayerData.language = language; }
  // A text object with a UIText, authored with `authored`, inactive until shown.
  plat::GameObject* Label(const std::string& authored) {
    plat::GameObject* obj = plat::CreateUiObject(engine().scene(), "Label", nullptr)->gameObject();
    // Made inactive before UIText is added, so the text and both sizes are in place when the
    // component is first enabled.
    obj->SetActive(false);
    obj->AddComponent<plat::Text>()->SetText(authored);
    auto* ui = obj->AddComponent<Frame::UIText>();
    ui->CNFontSize = 52;
    ui->ENFontSize = 44;
    return obj;
  }
  static plat::Text* TextOf(plat::GameObject* obj) { return obj->GetComponent<plat::Text>(); }
};

TEST_F(UITextTest, TranslatesIntoThePlayersLanguageAtThatLanguagesSize) {
  struct Case {
    Language language;
    std::string authored;
    std::string shown;
    float size;
  };
  // A text that is already in the target language, or not in the table, stays as it is but still
  // gets that language's size. Language::None acts like Ch.
  const std::vector<Case> cases = {
      {Language::En, "开始", "Start", 44},   {Language::Ch, "Start", "开始", 52},
      {Language::None, "Start", "开始", 52}, {Language::En, "Start", "Start", 44},
      {Language::Ch, "开始", "开始", 52},    {Language::En, "不在表里", "不在表里", 44},
      {Language::En, "甲", "First", 44},     {Language::Ch, "Twin", "一号", 52},
  };
  auto* text = plat::CreateUiObject(engine().scene(), "T", nullptr)
                   ->gameObject()
                   ->AddComponent<plat::Text>();
  for (const Case& c : cases) {
    Speak(c.language);
    // None of the cases expects 10, so each call has to set the size itself and cannot pass on
    // what the case before left.
    text->SetFontSize(10);
    EXPECT_EQ(Frame::TranslateText(c.authored, text, 52, 44), c.shown) << c.authored;
    EXPECT_EQ(text->text(), c.shown) << c.authored;
    EXPECT_EQ(text->fontSize(), c.size) << c.authored;
  }
}

TEST_F(UITextTest, FormatsTranslateTheTextAndItsTableArguments) {
  Speak(Language::En);
  // The whole format, placeholder included, is the table key, and a text argument is looked up as
  // well. With a null text object the result is just returned.
  EXPECT_EQ(Frame::TranslateFormat("{0}香水", nullptr, "玫瑰"), "Rose perfume");
  EXPECT_EQ(Frame::TranslateFormat("{0}香水", nullptr, 3), "3 perfume");
  Speak(Language::Ch);
  EXPECT_EQ(Frame::TranslateFormat("{0} perfume", nullptr, std::string("Rose")), "玫瑰香水");
  EXPECT_FALSE(Frame::GetFont()) << "the game ships no IMPACT font";
}

TEST_F(UITextTest, AVisibleTextFollowsALanguageChangeAtTheNextDispatch) {
  Speak(Language::Ch);
  plat::GameObject* shown = Label("Start");
  plat::GameObject* hidden = Label("Settings");
  shown->SetActive(true);
  EXPECT_EQ(TextOf(shown)->text(), "开始");
  EXPECT_EQ(TextOf(shown)->fontSize(), 52);

  Speak(Language::En);
  // The label learns of the change from this message, which is dispatched in a later frame, hence
  // the two frames.
  Frame::GameSystem::SendMessage(Constant::Message_Language);
  Frames(2);
  EXPECT_EQ(TextOf(shown)->text(), "Start");
  EXPECT_EQ(TextOf(shown)->fontSize(), 44);
  EXPECT_EQ(TextOf(hidden)->text(), "Settings") << "not shown yet";

  // No message is sent this time, so the hidden label can only get its new text from being
  // enabled.
  Speak(Language::Ch);
  hidden->SetActive(true);
  EXPECT_EQ(TextOf(hidden)->text(), "设置") << "translated when it becomes visible";
}

}  // namespace
