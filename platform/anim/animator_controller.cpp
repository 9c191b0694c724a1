/*
 * Turns JSON into animator controllers and shares those that live in files. FromJson checks the
 * whole document and throws at the first thing it can't accept; the library's Load adds reading
 * the file, a cache and errors that carry the file path. The two free functions at the end build
 * on Load: one logs a failure and returns null, the other reports it to the template being read.
 * Controllers are handed out as pointers to const, so several users can hold the same one.
 */
#include "platform/anim/animator_controller.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/scene/templates.h"

namespace plat {
namespace {
using nlohmann::json;
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

const std::string& Text(const json& j, const char* what) {
  if (!j.is_string()) Bad(std::string(what) + " must be a text");
  return j.get_ref<const std::string&>();
}
}  // namespace

// The result points into the states vector, so it holds only while that vector is unchanged and
// the controller is alive.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (const AnimatorState& s : states) {
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

// FromJson makes sure the default name exists whenever there are states, so falling back to the
// first state matters for controllers filled in by code. Null only when there are no states.
const AnimatorState* AnimatorController::DefaultState() const {
  if (const AnimatorState* s = FindState(defaultState)) return s;
  return states.empty() ? nullptr : &states.front();
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
  for (const auto& c : clips) {
    if (c->name == clipName) return c.get();
  }
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j,
                                                                       std::string_view name) {
  if (!j.is_object()) Bad("a controller is an object");
  auto c = std::make_shared<AnimatorController>();
  c->name = std::string(name);
  // Holds just the clips of the "clips" list. Inline clips are not entered, so a state can't name
  // a clip written inside another state.
  std::map<std::string, std::shared_ptr<const AnimationClip>> shared;
  if (j.contains("clips")) {
    if (!j["clips"].is_array()) Bad("\"clips\" is a list");
    for (const auto& cj : j["clips"]) {
      auto clip = AnimationClip::FromJson(cj, "");
      if (clip->name.empty()) Bad("a shared clip needs a \"name\"");
      // emplace keeps the first clip of a repeated name, which agrees with FindClip; the later one
      // still lands in clips.
      shared.emplace(clip->name, clip);
      c->clips.push_back(clip);
    }
  }
  if (!j.contains("states") || !j["states"].is_array()) Bad("a controller needs \"states\"");
  for (const auto& sj : j["states"]) {
    if (!sj.is_object() || !sj.contains("name")) Bad("a state needs a \"name\"");
    AnimatorState s;
    s.name = Text(sj["name"], "a state's \"name\"");
    // Searches the states read so far, so it has to run before this one is pushed.
    if (c->FindState(s.name)) Bad("two states named \"" + s.name + "\"");
    if (sj.contains("loop")) {
      if (!sj["loop"].is_boolean()) Bad("state \"" + s.name + "\": \"loop\" is true or false");
      s.loop = sj["loop"].get<bool>();
    }
    if (sj.contains("speed")) {
      const auto speed = ReadFloat(sj["speed"]);
      if (!speed) Bad("state \"" + s.name + "\": \"speed\" is a number");
      s.speed = *speed;
    }
    if (sj.contains("clip")) {
      const json& clip = sj["clip"];
      if (clip.is_string()) {
        const std::string& clipName = clip.get_ref<const std::string&>();
        auto it = shared.find(clipName);
        if (it == shared.end()) Bad("state \"" + s.name + "\": no clip \"" + clipName + "\"");
        s.clip = it->second;
      } else {
        auto made = AnimationClip::FromJson(clip, s.name);
        c->clips.push_back(made);
        s.clip = made;
      }
    }
    for (const auto& [key, value] : sj.items()) {
      if (key != "name" && key != "loop" && key != "speed" && key != "clip") {
        Bad("state \"" + s.name + "\": unknown field \"" + key + "\"");
      }
    }
    c->states.push_back(std::move(s));
  }
  c->defaultState = j.contains("default") ? Text(j["default"], "\"default\"")
                                          : (c->states.empty() ? std::string() : c->states[0].name);
  // With no states at all the default name is not checked, and DefaultState gives null.
  if (!c->states.empty() && !c->FindState(c->defaultState)) {
    Bad("no default state \"" + c->defaultState + "\"");
  }
  for (const auto& [key, value] : j.items()) {
    if (key != "default" && key != "clips" && key != "states") {
      Bad("unknown field \"" + key + "\"");
    }
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Load(const std::string& name) {
  // A name enters the cache only after passing the check below and loading, so a hit needs no
  // check.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  // A name is a path under anim/ only: it may not climb out of the content folder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
    throw AssetError("no animator controller \"" + name + "\"");
  }
  const auto file = Engine::Current().resources().assetsDir() / "anim" / (name + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file.string() + ": no such animator controller");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    auto c = AnimatorController::FromJson(ParseJson(text.str()), name);
    // Stored only after a successful parse: a file that failed is read again on the next call.
    cache_.emplace(name, c);
    return c;
  } catch (const std::exception& e) {
    // Parse and content errors become AssetError, the one type LoadAnimatorController catches.
    throw AssetError(file.string() + ": " + e.what());
  }
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& name) {
  try {
    return Engine::Current().Service<AnimatorControllerLibrary>().Load(name);
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

bool ReadAnimatorController(FieldReader& fields, const char* key,
                            std::shared_ptr<const AnimatorController>& out) {
  const json* raw = fields.Raw(key);
  if (!raw) return false;
  try {
    if (raw->is_string()) {
      out = Engine::Current().Service<AnimatorControllerLibrary>().Load(
          raw->get_ref<const std::string&>());
    } else {
      // A controller written in place skips the cache, so each read builds its own, named after
      // the template's source path.
      out = AnimatorController::FromJson(*raw, fields.context().source().path);
    }
  } catch (const AssetError& e) {
    fields.Fail(std::string("field \"") + key + "\": " + e.what());
  } catch (const std::exception& e) {
    fields.Fail(std::string("field \"") + key + "\": " + e.what());
  }
  return true;
}

}  // namespace plat
