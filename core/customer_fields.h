#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/templates.h"

// Reads a list of object paths of a template into checked handles, resolved once the tree
// exists (like FieldReader::GetRef, for lists). False when the field is absent.
template <class T>
bool ReadRefList(plat::FieldReader& fields, const char* key, std::vector<plat::Ref<T>>& out) {
  std::vector<std::string> paths;
  if (!fields.Get(key, paths)) return false;
  out.assign(paths.size(), plat::Ref<T>());
  plat::TemplateContext* ctx = &fields.context();
  std::vector<plat::Ref<T>>* list = &out;
  const std::string k = key;
  ctx->Defer([ctx, paths, list, k]() {
    for (size_t i = 0; i < paths.size() && i < list->size(); ++i) {
      plat::GameObject* target = ctx->ResolvePath(paths[i]);
      if (!target) {
        throw plat::AssetError(ctx->source().file.string() + ": field \"" + k +
                               "\": no object at \"" + paths[i] + "\"");
      }
      if constexpr (std::is_same_v<T, plat::GameObject>) {
        (*list)[i] = target;
      } else {
        T* c = target->GetComponent<T>();
        if (!c) {
          throw plat::AssetError(ctx->source().file.string() + ": field \"" + k + "\": \"" +
                                 paths[i] + "\" has no such component");
        }
        (*list)[i] = c;
      }
    }
  });
  return true;
}
