#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

namespace plat {

// A content file that cannot be used: the text names the file and what is wrong.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TemplateContext;

// Reads one component's fields from a template. Every key must be read, or Finish() fails.
class FieldReader {
 public:
  FieldReader(const nlohmann::json& fields, TemplateContext& context, std::string where);

  template <class T>
  bool Get(const char* key, T& out);
  template <class T>
  void Require(const char* key, T& out) {
    if (!Get(key, out)) Fail(std::string("missing field \"") + key + "\"");
  }
  // A reference to another object of the same template, by path from the template's root
  // ("" is the root itself), or from a scene root when it starts with "/"; resolved once the
  // whole tree exists.
  template <class T>
  bool GetRef(const char* key, Ref<T>& out);
  bool GetObjectRef(const char* key, Ref<GameObject>& out);
  bool Has(const char* key) const { return fields_.contains(key); }
  const nlohmann::json* Raw(const char* key);

  [[noreturn]] void Fail(const std::string& what) const;
  void Finish();
  TemplateContext& context() { return context_; }

 private:
  const nlohmann::json& fields_;
  TemplateContext& context_;
  std::string where_;
  std::vector<std::string> used_;
};

// Value conversions for template fields; each throws AssetError-friendly std::invalid_argument.
void ReadValue(const nlohmann::json& j, bool& out);
void ReadValue(const nlohmann::json& j, int& out);
void ReadValue(const nlohmann::json& j, float& out);
void ReadValue(const nlohmann::json& j, std::string& out);
void ReadValue(const nlohmann::json& j, Vec2& out);
void ReadValue(const nlohmann::json& j, Vec3& out);
void ReadValue(const nlohmann::json& j, Vec4& out);  // also "#RRGGBB[AA]"
template <class T>
void ReadValue(const nlohmann::json& j, std::vector<T>& out) {
  if (!j.is_array()) throw std::invalid_argument("expected a list");
  out.clear();
  for (const auto& item : j) {
    T v{};
    ReadValue(item, v);
    out.push_back(std::move(v));
  }
}

// What templates may name: component types, and layers.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;
  template <class T>
  void Register(const std::string& name) {
    factories_[name] = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
  }
  // A transform subclass: the object's transform is replaced instead of a component added.
  template <class T>
  void RegisterTransform(const std::string& name) {
    factories_[name] = [](GameObject& o) -> Component* { return o.ReplaceTransform<T>(); };
  }
  const Factory* Find(const std::string& name) const;
  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }

 private:
  std::unordered_map<std::string, Factory> factories_;
  LayerTable layers_;
};

// An object tree as stored in a template file.
struct TemplateNode {
  std::string name;
  bool active = true;
  bool hasLayer = false;
  std::string layer;
  std::string tag = "Untagged";
  std::string nested;  // another template instantiated here
  nlohmann::json components = nlohmann::json::array();
  std::vector<TemplateNode> children;
};

struct Template {
  std::string path;  // resource path, such as "Prefabs/UI/MainUI"
  std::filesystem::path file;
  TemplateNode root;
};

// Collects the references of one instantiation until the tree is complete.
class TemplateContext {
 public:
  TemplateContext(const Template& t, GameObject* root) : template_(t), root_(root) {}
  const Template& source() const { return template_; }
  GameObject* root() const { return root_; }
  void SetRoot(GameObject* root) { root_ = root; }
  void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
  void ResolveAll();
  // While a scene file is built, "/" paths are looked up under this holder of its roots.
  void SetSceneHolder(GameObject* holder) { sceneHolder_ = holder; }
  GameObject* ResolvePath(const std::string& path) const;

 private:
  const Template& template_;
  GameObject* root_;
  GameObject* sceneHolder_ = nullptr;
  std::vector<std::function<void()>> deferred_;
};

// Finds content by resource path: object templates ("Prefabs/UI/MainUI" is the file
// <assets>/prefabs/UI/MainUI.json) and other files under the assets folder.
class Resources {
 public:
  Resources(ComponentRegistry& registry, std::filesystem::path assetsDir);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  std::filesystem::path TemplateFile(const std::string& path) const {
    return TemplateFileIn(assetsDir_, path);
  }
  static std::filesystem::path TemplateFileIn(const std::filesystem::path& assetsDir,
                                              const std::string& path);
  bool HasTemplate(const std::string& path) const;
  // Null when there is no such template; throws AssetError when its file is unusable.
  const Template* LoadTemplate(const std::string& path);
  // Builds the template's tree under parent (keeping the template's local placement).
  GameObject* Instantiate(const Template& t, Transform* parent);
  GameObject* Instantiate(const std::string& path, Transform* parent);
  // Parses and builds every template once, so a broken one stops the start, not a level.
  void ValidateAll();
  // Builds t under an inactive holder and removes it again: every field of every component is
  // read, every reference resolved. Throws AssetError naming the file, object and field.
  void CheckTemplate(const Template& t);
  // Reads and parses one template file without touching the cache or the scene, so any thread
  // may call it. Throws AssetError.
  static std::unique_ptr<Template> ReadTemplateFile(const std::string& path,
                                                    const std::filesystem::path& file);
  // The same for a text already read; `file` names it in messages.
  static std::unique_ptr<Template> ParseTemplateText(const std::string& path,
                                                     const std::filesystem::path& file,
                                                     std::string_view text);
  std::vector<std::string> ListTemplates() const { return ListTemplatesIn(assetsDir_); }
  // Every template's resource path under assetsDir's prefabs folder, sorted; any thread.
  static std::vector<std::string> ListTemplatesIn(const std::filesystem::path& assetsDir);
  // Builds a scene file (a JSON list of root objects in the template format) into the scene.
  // References starting with "/" name objects by their path from a scene root.
  std::vector<GameObject*> LoadScene(const std::filesystem::path& file);

 private:
  GameObject* Build(const TemplateNode& node, Transform* parent, TemplateContext& ctx,
                    const std::string& where, int depth);
  static TemplateNode ParseNode(const nlohmann::json& j, const std::string& file,
                                const std::string& where);

  ComponentRegistry& registry_;
  std::filesystem::path assetsDir_;
  std::map<std::string, std::unique_ptr<Template>> cache_;
};

// ---- template implementations ----

template <class T>
bool FieldReader::Get(const char* key, T& out) {
  auto it = fields_.find(key);
  if (it == fields_.end()) return false;
  used_.emplace_back(key);
  try {
    ReadValue(*it, out);
  } catch (const std::exception& e) {
    Fail(std::string("field \"") + key + "\": " + e.what());
  }
  return true;
}

template <class T>
bool FieldReader::GetRef(const char* key, Ref<T>& out) {
  auto it = fields_.find(key);
  if (it == fields_.end()) return false;
  used_.emplace_back(key);
  if (!it->is_string()) Fail(std::string("field \"") + key + "\": expected a path text");
  std::string path = it->template get<std::string>();
  std::string where = where_;
  std::string k = key;
  TemplateContext* ctx = &context_;
  context_.Defer([ctx, path, where, k, &out]() {
    GameObject* target = ctx->ResolvePath(path);
    if (!target) {
      throw AssetError(ctx->source().file.string() + ": " + where + ", field \"" + k +
                       "\": no object at \"" + path + "\"");
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      out = target;
    } else {
      T* c = target->GetComponent<T>();
      if (!c) {
        throw AssetError(ctx->source().file.string() + ": " + where + ", field \"" + k +
                         "\": \"" + path + "\" has no such component");
      }
      out = c;
    }
  });
  return true;
}

}  // namespace plat
