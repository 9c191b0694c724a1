/*
 * Reads the table files one after the other into the caller's tables, each parsed before the next
 * is opened, and checks them together once the last is in.
 */
#include "data/config/config_loader.h"

#include <fstream>
#include <sstream>

#include "data/config/config_checker.h"
#include "data/config/config_limits.h"
#include "data/config/config_reader.h"

namespace {

std::string ReadText(const std::filesystem::path& dir, const char* file) {
  const std::filesystem::path path = dir / file;
  std::error_code ec;
  // The overload with an error code does not throw, so a path that cannot be examined is reported
  // as a missing file too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw ConfigError(file, ConfigError::kNoRow, "", "missing file");
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that did not open. An empty file marks `text` as failed, not `in`, so it goes
  // on to the parser and is reported there as malformed JSON.
  if (!in) throw ConfigError(file, ConfigError::kNoRow, "", "cannot be read");
  return std::move(text).str();
}

template <class R>
void Load(const std::filesystem::path& dir, const char* file, std::vector<R>& out) {
  out = ParseTable<R>(file, ReadText(dir, file));
}

}  // namespace

void LoadConfigTables(const std::filesystem::path& configDir, ConfigTables& out) {
  Load(configDir, ConfigFiles::Day, out.days.array);
  Load(configDir, ConfigFiles::Translation, out.translation.array);
  Load(configDir, ConfigFiles::Level, out.levels.array);
  Load(configDir, ConfigFiles::Perfume, out.perfumes.array);
  Load(configDir, ConfigFiles::People, out.peoples.array);
  Load(configDir, ConfigFiles::RawMaterial, out.rawMaterials.array);
  Load(configDir, ConfigFiles::Shop, out.shops.array);
  Load(configDir, ConfigFiles::Skin, out.skins.array);
  Load(configDir, ConfigFiles::Chest, out.chests.array);
  Load(configDir, ConfigFiles::Fragrance, out.fragrances.array);
  Load(configDir, ConfigFiles::Body, out.bodys.array);
  Load(configDir, ConfigFiles::Cap, out.caps.array);
  CheckConfigTables(out);
}
