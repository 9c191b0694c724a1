#pragma once

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constant.h"
#include "data/game_data.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"
#include "tests/support/running_game.h"
#include "ui/prompt.h"
#include "ui/ui_manager.h"

// The real game on the main screen with the save moved to where a test needs it, for the
// screens between the levels; paths are below Canvas/UIPanel/ unless they start at the root.
class BetweenLevelsTest : public testsupport::RunningGameTest {
 protected:
  using Json = nlohmann::json;

  // Boots, lets edit change the save, saves and starts again from it, as a player coming
  // back to that save would: the main screen, the room and the queue follow the save.
  void BootWith(const std::function<void(Player&)>& edit) {
    RunningGameTest::BootWith(GameOptions{});
    Seconds(0.2f);
    edit(player());
    GameData::Instance().SaveJson();
    RunningGameTest::BootWith(GameOptions{});
    Seconds(1.5f);
    AnswerConsent(true);  // the analytics the tests read are kept from here on
  }
  plat::GameObject* FindAt(const std::string& path) {
    return game->engine().scene().FindIncludingInactive(path);
  }
  bool ShownAt(const std::string& path) {
    plat::GameObject* o = FindAt(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    plat::GameObject* o = Find(path);
    auto* t = o ? o->GetComponent<plat::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  // True while a toast with exactly this text is on screen.
  bool Toasting(const std::string& words) {
    plat::GameObject* parent = FindAt("Canvas/PromptParent");
    if (!parent) return false;
    for (plat::GameObject* o : parent->children()) {
      auto* toast = o->GetComponent<Prompt>();
      if (o->activeInHierarchy() && toast && toast->content && toast->content->text() == words) {
        return true;
      }
    }
    return false;
  }
  std::vector<std::string> DesignEvents() {
    std::vector<std::string> names;
    for (const Json& e : Events("design")) names.push_back(e.value("eventId", ""));
    return names;
  }
  int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name;
    return n;
  }
};
