/*
 * Turns JSON template and scene files into live object trees in two stages. Text is first parsed
 * into TemplateNode data without touching the scene; Build then creates the objects, runs the
 * component factories and feeds each component its fields. References by path are queued in a
 * TemplateContext meanwhile and resolved once the tree is whole. All of this happens under an
 * inactive holder, and the finished tree is then moved to its real parent. When a step throws,
 * destroying the holder removes the half-built tree with it.
 */
#include "platform/scene/templates.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/scene/scene.h"

namespace plat {

using nlohmann::json;

// ---- values ----

void ReadValue(const json& j, bool& out) { out = RequireBool(j); }

void ReadValue(const json& j, int& out) { out = RequireInt(j); }

void ReadValue(const json& j, float& out) { out = RequireFloat(j); }

void ReadValue(const json& j, std::string& out) { out = RequireText(j); }

namespace {
template <int N, class V>
void ReadVector(const json& j, V& out) {
  // The length is checked before any element is read, so a list of the wrong size leaves out
  // untouched. A bad element further on does not: if the second entry is refused, the first has
  // already been stored.
  if (!j.is_array() || j.size() != N) {
    throw std::invalid_argument("expected a list of " + std::to_string(N) + " numbers");
  }
  for (int i = 0; i < N; ++i) {
    const auto v = ReadFloat(j[i]);
    if (!v) throw std::invalid_argument("expected a list of " + std::to_string(N) + " numbers");
    out[i] = *v;
  }
}
}  // namespace

void ReadValue(const json& j, Vec2& out) { ReadVector<2>(j, out); }
void ReadValue(const json& j, Vec3& out) { ReadVector<3>(j, out); }
void ReadValue(const json& j, Vec4& out) {
  // Text is read as a colour and anything else must be a list of exactly four numbers, so a colour
  // written as a list has to include its fourth component.
  if (j.is_string()) {
    if (!ParseHexColor(j.get_ref<const std::string&>().c_str(), out)) {
      throw std::invalid_argument("expected a colour such as \"#F6E3D8\"");
    }
    return;
  }
  ReadVector<4>(j, out);
}

// ---- field reader ----

FieldReader::FieldReader(const json& fields, TemplateContext& context, std::string where)
    : fields_(fields), context_(context), where_(std::move(where)) {}

// Marks the key as used although the caller does the converting, so Finish() accepts it whatever
// the caller makes of the value. The pointer leads into the component's JSON and is good only as
// long as that lives.
const json* FieldReader::Raw(const char* key) {
  auto it = fields_.find(key);
  if (it == fields_.end()) return nullptr;
  used_.emplace_back(key);
  return &*it;
}

bool FieldReader::GetObjectRef(const char* key, Ref<GameObject>& out) { return GetRef(key, out); }

void FieldReader::Fail(const std::string& what) const {
  throw AssetError(context_.source().file.string() + ": " + where_ + ": " + what);
}

// Must run after the component has read its fields, since it compares the JSON with the keys asked
// for so far. If a component reads "speed" and the file says "sped", the reader leaves "sped"
// unused and it is reported here. "type" is exempt because Build reads it to choose the factory.
void FieldReader::Finish() {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (it.key() == "type") continue;
    if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) {
      Fail("unknown field \"" + it.key() + "\"");
    }
  }
}

// ---- registry, context ----

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

// The queued functions write straight into component fields, so those components must still exist
// when this runs. None of them may call Defer, because growing the list would break the loop over
// it. After a throw the list is not cleared, and the callers here then discard the whole tree.
void TemplateContext::ResolveAll() {
  for (auto& f : deferred_) f();
  deferred_.clear();
}

GameObject* TemplateContext::ResolvePath(const std::string& path) const {
  if (!path.empty() && path[0] == '/') {
    // While a scene file loads, its roots are still children of the holder and not roots of the
    // scene, so "/Canvas/Panel" is looked up as "Canvas/Panel" below the holder. Otherwise the
    // same text is searched from the live scene's roots, inactive objects included.
    if (sceneHolder_) {
      Transform* t = sceneHolder_->transform()->Find(path.substr(1));
      return t ? t->gameObject() : nullptr;
    }
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->scene().FindIncludingInactive(path.substr(1)) : nullptr;
  }
  if (!root_) return nullptr;
  Transform* t = root_->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// ---- resources ----

Resources::Resources(ComponentRegistry& registry, std::filesystem::path assetsDir)
    : registry_(registry), assetsDir_(std::move(assetsDir)) {}

std::filesystem::path Resources::TemplateFileIn(const std::filesystem::path& assetsDir,
                                                const std::string& path) {
  std::string rel = path;
  const std::string prefix = "Prefabs/";
  // The prefix is optional: "Prefabs/UI/MainUI" and "UI/MainUI" both give prefabs/UI/MainUI.json.
  // LoadTemplate caches by the text it was given, so the two spellings are stored as separate
  // entries.
  if (rel.rfind(prefix, 0) == 0) rel = rel.substr(prefix.size());
  return assetsDir / "prefabs" / (rel + ".json");
}

bool Resources::HasTemplate(const std::string& path) const {
  if (cache_.count(path)) return true;
  if (path.empty() || path.find("..") != std::string::npos) return false;
  // With an error code, a file query that fails counts as "no such template" instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(TemplateFile(path), ec);
}

// Here where is the path of the parent, used in messages until this node's own name is known. For
// a child "Button" of "Menu", an unknown key is reported at "Menu", but a component without a type
// at "Menu/Button".
TemplateNode Resources::ParseNode(const json& j, const std::string& file, const std::string& where) {
  auto fail = [&](const std::string& what) -> void {
    throw AssetError(file + ": " + where + ": " + what);
  };
  if (!j.is_object()) fail("expected an object");
  TemplateNode node;
  static const char* kKeys[] = {"name", "active", "layer", "tag", "template", "transform",
                                "components", "children"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Unknown keys are refused so that a misspelt one is reported instead of silently leaving a
    // default in place.
    if (std::find_if(std::begin(kKeys), std::end(kKeys),
                     [&](const char* k) { return it.key() == k; }) == std::end(kKeys)) {
      fail("unknown key \"" + it.key() + "\"");
    }
  }
  auto str = [&](const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end()) {
      if (!it->is_string()) fail(std::string("\"") + key + "\" must be a text");
      out = it->get<std::string>();
      return true;
    }
    return false;
  };
  str("name", node.name);
  str("tag", node.tag);
  str("template", node.nested);
  // The flag tells a missing layer from an empty one: a missing layer leaves the object's layer
  // alone, while "" is looked up by Build and refused as unknown.
  if (str("layer", node.layer)) node.hasLayer = true;
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) fail("\"active\" must be true or false");
    node.active = it->get<bool>();
  }
  // A node that places another template may go unnamed, as it then keeps the name of that
  // template's root.
  if (node.name.empty() && node.nested.empty()) fail("an object needs a \"name\"");
  const std::string here = where.empty() ? node.name : where + "/" + node.name;
  json components = json::array();
  // The transform becomes the first entry of the component list, so a type that replaces the
  // object's transform does so before other components are added. It is copied because a missing
  // "type" is filled in.
  if (auto it = j.find("transform"); it != j.end()) {
    json t = *it;
    if (!t.is_object()) fail("\"transform\" must be an object");
    if (!t.contains("type")) t["type"] = "Transform";
    if (!t["type"].is_string()) fail("the transform's \"type\" must be a text");
    components.push_back(t);
  }
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) fail("\"components\" must be a list");
    for (const auto& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        throw AssetError(file + ": " + here + ": every component needs a \"type\" text");
      }
      components.push_back(c);
    }
  }
  node.components = std::move(components);
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) fail("\"children\" must be a list");
    for (const auto& c : *it) node.children.push_back(ParseNode(c, file, here));
  }
  return node;
}

std::unique_ptr<Template> Resources::ReadTemplateFile(const std::string& path,
                                                      const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseTemplateText(path, file, buffer.str());
}

std::unique_ptr<Template> Resources::ParseTemplateText(const std::string& path,
                                                       const std::filesystem::path& file,
                                                       std::string_view text) {
  json j;
  try {
    j = ParseJson(text);
  } catch (const JsonTextError& e) {
    throw AssetError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  auto t = std::make_unique<Template>();
  t->path = path;
  t->file = file;
  t->root = ParseNode(j, file.string(), "");
  return t;
}

// Returned pointers stay valid as the cache grows, because each template sits in its own
// allocation and entries are not removed. Neither a missing nor a broken file is cached, so the
// next call looks at the disk again.
const Template* Resources::LoadTemplate(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  if (!HasTemplate(path)) return nullptr;
  auto t = ReadTemplateFile(path, TemplateFile(path));
  const Template* raw = t.get();
  cache_[path] = std::move(t);
  return raw;
}

GameObject* Resources::Build(const TemplateNode& node, Transform* parent, TemplateContext& ctx,
                             const std::string& where, int depth) {
  // Both a child and a nested template add one level, starting from 0, so level 32 still builds
  // and 33 fails. This is also what stops a template that contains itself.
  if (depth > 32) throw AssetError(ctx.source().file.string() + ": templates nest too deeply");
  // Without a parent the scene is taken from the context's root, so at least one of the two must
  // be set.
  Scene& scene = parent ? parent->gameObject()->scene() : ctx.root()->scene();
  GameObject* obj = nullptr;
  if (!node.nested.empty()) {
    const Template* inner = LoadTemplate(node.nested);
    if (!inner) {
      throw AssetError(ctx.source().file.string() + ": " + where + ": no template \"" +
                       node.nested + "\"");
    }
    // A nested template gets its own context, so its paths start at its own root and not at the
    // outer one. Its references are resolved right here because the queued functions point to this
    // local context.
    TemplateContext innerCtx(*inner, nullptr);
    obj = Build(inner->root, parent, innerCtx, inner->root.name, depth + 1);
    innerCtx.SetRoot(obj);
    innerCtx.ResolveAll();
    if (!node.name.empty()) obj->SetName(node.name);
    if (!ctx.root()) ctx.SetRoot(obj);
  } else {
    obj = scene.CreateObject(node.name, parent);
    if (!ctx.root()) ctx.SetRoot(obj);
    obj->SetActive(false);  // fields are read before any hook runs
  }
  if (node.hasLayer) {
    // Layers are the game's to name, so a name is known only here, not while reading the file.
    const int layer = registry_.layers().NameToLayer(node.layer);
    if (layer < 0) {
      throw AssetError(ctx.source().file.string() + ": " + where + ": unknown layer \"" +
                       node.layer + "\"");
    }
    obj->SetLayer(layer);
  }
  // "Untagged" stands for no tag given, so a nested instance keeps the tag its own template set,
  // even if the outer node spells out "Untagged".
  if (node.tag != "Untagged") obj->SetTag(node.tag);
  const std::string here = where;
  for (const auto& c : node.components) {
    const std::string type = c["type"].get<std::string>();
    Component* comp = nullptr;
    // The object already has a plain transform, which is only filled in; other types go through
    // their registered factory.
    if (type == "Transform") {
      comp = obj->transform();
    } else {
      const ComponentRegistry::Factory* f = registry_.Find(type);
      if (!f) {
        throw AssetError(ctx.source().file.string() + ": " + here + ": unknown component type \"" +
                         type + "\"");
      }
      comp = (*f)(*obj);
    }
    FieldReader reader(c, ctx, here + ", component " + type);
    try {
      // An AssetError passes through unchanged because its text already names the place; other
      // exceptions get the file, object and component added.
      comp->Deserialize(reader);
    } catch (const AssetError&) {
      throw;
    } catch (const std::exception& e) {
      // A reader that met a value it did not expect: still one line naming file and object.
      reader.Fail(WithoutJsonTag(e.what()));
    }
    reader.Finish();
  }
  // Children come after this object's own components have been read. On a nested node they are
  // added below the instance, beside the children from its own template.
  for (const auto& child : node.children) {
    Build(child, obj->transform(), ctx, here + "/" + (child.name.empty() ? child.nested : child.name),
          depth + 1);
  }
  if (!node.nested.empty()) {
    // A nested instance is active only if both the outer node and its own template say so: with
    // true outside and false inside it stays inactive. The outer node can switch an instance off
    // but not on.
    obj->SetActive(node.active && obj->activeSelf());
  } else {
    obj->SetActive(node.active);
  }
  return obj;
}

GameObject* Resources::Instantiate(const Template& t, Transform* parent) {
  TemplateContext ctx(t, nullptr);
  // Build under an inactive holder so no hook runs until every reference is resolved.
  Scene* scene = parent ? &parent->gameObject()->scene() : nullptr;
  // With no parent the tree goes to the current engine's scene, where the later SetParent(nullptr)
  // makes it a root.
  if (!scene) scene = &Engine::Current().scene();
  GameObject* holder = scene->CreateObject("__template_holder");
  holder->SetActive(false);
  GameObject* obj = nullptr;
  try {
    obj = Build(t.root, holder->transform(), ctx, t.root.name, 0);
    ctx.SetRoot(obj);
    ctx.ResolveAll();
  } catch (...) {
    scene->DestroyImmediate(holder);
    throw;
  }
  // The tree has to leave the holder before the holder is destroyed, or it would go with it. This
  // move is also the point where an active tree under an active parent can start running hooks,
  // with its references already set.
  obj->transform()->SetParent(parent, false);
  scene->DestroyImmediate(holder);
  return obj;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  const Template* t = LoadTemplate(path);
  return t ? Instantiate(*t, parent) : nullptr;
}

std::vector<std::string> Resources::ListTemplatesIn(const std::filesystem::path& assetsDir) {
  std::vector<std::string> out;
  const auto root = assetsDir / "prefabs";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return out;
  // An error while walking the folders ends the loop and the paths found so far are returned.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The result has the form LoadTemplate expects: prefabs/UI/MainUI.json becomes "UI/MainUI" and
    // then "Prefabs/UI/MainUI", with forward slashes on every platform.
    auto rel = it->path().lexically_relative(root).replace_extension("");
    out.push_back("Prefabs/" + rel.generic_string());
  }
  // Directory order is unspecified, so sorting makes checks run, and fail, in the same order each
  // time.
  std::sort(out.begin(), out.end());
  return out;
}

// Loads all or nothing: if any root fails to parse, build or resolve, the holder is destroyed with
// every root built so far. An empty list is valid and gives no objects.
std::vector<GameObject*> Resources::LoadScene(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  json j;
  try {
    j = ParseJson(buffer.str());
  } catch (const JsonTextError& e) {
    throw AssetError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  if (!j.is_array()) throw AssetError(file.string() + ": a scene is a list of root objects");
  Scene& scene = Engine::Current().scene();
  GameObject* holder = scene.CreateObject("__scene_holder");
  holder->SetActive(false);
  // Each context refers to its template, and the queued references point to their context, so both
  // must live until the last ResolveAll. Holding them by pointer keeps their addresses fixed while
  // the vectors grow.
  std::vector<std::unique_ptr<Template>> parts;
  std::vector<std::unique_ptr<TemplateContext>> contexts;
  std::vector<GameObject*> roots;
  try {
    for (size_t i = 0; i < j.size(); ++i) {
      auto t = std::make_unique<Template>();
      t->path = "scene:" + std::to_string(i);
      t->file = file;
      t->root = ParseNode(j[i], file.string(), "");
      auto ctx = std::make_unique<TemplateContext>(*t, nullptr);
      ctx->SetSceneHolder(holder);
      GameObject* obj = Build(t->root, holder->transform(), *ctx, t->root.name, 0);
      ctx->SetRoot(obj);
      roots.push_back(obj);
      parts.push_back(std::move(t));
      contexts.push_back(std::move(ctx));
    }
    // Every root exists now, so references may cross from one to another.
    for (auto& ctx : contexts) ctx->ResolveAll();
  } catch (...) {
    scene.DestroyImmediate(holder);
    throw;
  }
  // Move every root out of the holder, then activate in file order.
  for (GameObject* r : roots) r->transform()->SetParent(nullptr, false);
  scene.DestroyImmediate(holder);
  return roots;
}

void Resources::CheckTemplate(const Template& t) {
  Scene& scene = Engine::Current().scene();
  GameObject* holder = scene.CreateObject("__validation");
  // Instantiate ends by moving the tree under the parent it was given. This holder being inactive
  // keeps the checked objects from becoming active even then, so their hooks do not run.
  holder->SetActive(false);
  try {
    GameObject* o = Instantiate(t, holder->transform());
    scene.DestroyImmediate(o);
  } catch (...) {
    scene.DestroyImmediate(holder);
    throw;
  }
  scene.DestroyImmediate(holder);
}

// Stops at the first broken template, since the AssetError is not caught here. The templates
// loaded on the way stay cached, so creating them later under the same path needs no file read.
void Resources::ValidateAll() {
  for (const auto& path : ListTemplates()) {
    if (const Template* t = LoadTemplate(path)) CheckTemplate(*t);
  }
}

}  // namespace plat
