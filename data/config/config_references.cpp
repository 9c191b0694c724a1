/*
 * Goes through the loaded tables row by row, builds a content path from each name and asks the
 * file system whether a regular file is there. The files are not opened, so their contents are not
 * judged. Finder does the lookup and throws at the first miss, which ends the whole pass;
 * CheckConfigReferences decides which field belongs to which folder and which fields may be empty.
 */
#include "data/config/config_references.h"

#include <string>
#include <system_error>

#include "data/config/config_limits.h"

namespace {

namespace fs = std::filesystem;

class Finder {
 public:
  explicit Finder(const fs::path& assetsDir) : assetsDir_(assetsDir) {}

  // "Prefabs/<folder>/<name>" as <assets>/prefabs/<folder>/<name>.json.
  void Template(const char* file, int row, const char* field, const char* folder,
                const std::string& name) const {
    // The capitalised path is the one shown in messages; the lower-case folder is the one on disk.
    Need(file, row, field, "Prefabs/" + std::string(folder) + "/" + name, "prefabs", ".json");
  }
  // "Sprites/<folder>/<name>" as <assets>/sprites/<folder>/<name>.svg.
  void Sprite(const char* file, int row, const char* field, const char* folder,
              const std::string& name) const {
    Need(file, row, field, "Sprites/" + std::string(folder) + "/" + name, "sprites", ".svg");
  }

 private:
  void Need(const char* file, int row, const char* field, const std::string& path, const char* dir,
            const char* extension) const {
    // Drops the first part of the path, which dir replaces. "Prefabs/Hair/Short" leaves
    // "Hair/Short" and is looked up as prefabs/Hair/Short.json under the assets folder.
    const std::string rel = path.substr(path.find('/') + 1);
    // With an error code, a lookup that fails returns false instead of throwing a filesystem
    // error, so it too ends in the ConfigError below.
    std::error_code ec;
    // A name may not climb out of its folder.
    const bool inside = !rel.empty() && rel.find("..") == std::string::npos;
    if (inside && fs::is_regular_file(assetsDir_ / dir / (rel + extension), ec)) return;
    throw ConfigError(file, row, field, "there is no " + path + " in the content folder");
  }

  fs::path assetsDir_;
};

}  // namespace

void CheckConfigReferences(const ConfigTables& t, const fs::path& assetsDir) {
  using F = ConfigFiles;
  const Finder f(assetsDir);
  // The index passed on counts from 0, like the rows reported by ParseTable.
  auto each = [](const auto& rows, auto&& check) {
    for (size_t i = 0; i < rows.size(); ++i) check(rows[i], static_cast<int>(i));
  };
  each(t.levels.array, [&](const Level& r, int i) {
    f.Template(F::Level, i, "Counter", "Drawer", r.Counter);
    f.Sprite(F::Level, i, "ShowImg", "Perfume", r.ShowImg);
  });
  each(t.perfumes.array, [&](const Perfume& r, int i) {
    f.Sprite(F::Perfume, i, "Sprite", "Perfume", r.Sprite);
    // One name serves two pictures, so both folders must hold it.
    f.Sprite(F::Perfume, i, "Sprite", "Shadow", r.Sprite);
  });
  each(t.rawMaterials.array, [&](const RawMaterial& r, int i) {
    f.Sprite(F::RawMaterial, i, "Icon", "Min", r.Icon);
    f.Sprite(F::RawMaterial, i, "Icon", "Shadow", r.Icon);
    // Without this test an empty name would be looked up as "Fx/.json" and refused.
    if (!r.BrokenEffect.empty())
      f.Template(F::RawMaterial, i, "BrokenEffect", "Fx", r.BrokenEffect);
  });
  each(t.fragrances.array, [&](const Fragrance& r, int i) {
    f.Template(F::Fragrance, i, "PathName", "FragranceBottles", r.PathName);
  });
  each(t.bodys.array, [&](const Body& r, int i) {
    f.Template(F::Body, i, "Name", "Body", r.Name);
    f.Sprite(F::Body, i, "Name", "Body", r.Name);
  });
  each(t.caps.array, [&](const Cap& r, int i) {
    f.Template(F::Cap, i, "Name", "Cap", r.Name);
    f.Sprite(F::Cap, i, "Name", "Cap", r.Name);
  });
  each(t.peoples.array, [&](const People& r, int i) {
    f.Template(F::People, i, "Name", "People", r.Name);
    // Clothing parts are optional, whereas Name above is required. Cloth, Top and Bottom share one
    // folder.
    if (!r.Hair.empty()) f.Template(F::People, i, "Hair", "Hair", r.Hair);
    if (!r.Cloth.empty()) f.Template(F::People, i, "Cloth", "Cloth", r.Cloth);
    if (!r.Top.empty()) f.Template(F::People, i, "Top", "Cloth", r.Top);
    if (!r.Bottom.empty()) f.Template(F::People, i, "Bottom", "Cloth", r.Bottom);
    if (!r.Shoes.empty()) f.Template(F::People, i, "Shoes", "Shoe", r.Shoes);
  });
  each(t.skins.array,
       [&](const Skin& r, int i) { f.Sprite(F::Skin, i, "Sprite", "Skin", r.Sprite); });
}
