#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/templates.h"

// Reads a template field that lists objects by path, such as "clients": ["Top/C0", "Top/C1"],
// into handles to their component T, or to the objects themselves when T is GameObject;
// resolved once the whole tree exists. False when absent.
template <class T>
bool ReadRefList(plat::FieldReader& fields, const char* key, std::vector<plat::Ref<T>>& out) {
  const nlohmann::json* list = fields.Raw(key);
  if (!list) return false;
  if (!list->is_array())
    fields.Fail(std::string("field \"") + key + "\": expected a list of paths");
  std::vector<std::string> paths;
  for (const auto& item : *list) {
    if (!item.is_string()) fields.Fail(std::string("field \"") + key + "\": expected path texts");
    paths.push_back(item.get<std::string>());
  }
  plat::TemplateContext* ctx = &fields.context();
  const std::string where = ctx->source().file.string() + ", field \"" + key + "\"";
  ctx->Defer([ctx, paths, where, &out]() {
    out.clear();
    for (const std::string& path : paths) {
      plat::GameObject* target = ctx->ResolvePath(path);
      if (!target) throw plat::AssetError(where + ": no object at \"" + path + "\"");
      if constexpr (std::is_same_v<T, plat::GameObject>) {
        out.emplace_back(target);
      } else {
        T* c = target->GetComponent<T>();
        if (!c) throw plat::AssetError(where + ": no such component at \"" + path + "\"");
        out.emplace_back(c);
      }
    }
  });
  return true;
}
