// Any text as one of the twelve tables (the first byte says which), read and then checked
// together with the shipped others: a ConfigError or a pass, nothing else.
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/config/config_checker.h"
#include "data/config/config_error.h"
#include "data/config/config_limits.h"
#include "data/config/config_loader.h"
#include "data/config/config_reader.h"

namespace {

// The tables are read from disk on the first call and kept, so later inputs pay for a copy in
// memory and not for another load.
const ConfigTables& Shipped() {
  static const ConfigTables tables = [] {
    ConfigTables t;
    LoadConfigTables(std::filesystem::path(OLFACTRA_ASSETS_DIR) / "configs", t);
    return t;
  }();
  return tables;
}

template <class R, class Table>
void Try(const std::string& file, const std::string& text, Table ConfigTables::*table) {
  // A fresh copy for each input: the table replaced below stays out of the shared set, so one
  // input can't change the outcome of the next.
  ConfigTables t = Shipped();
  (t.*table).array = ParseTable<R>(file, text);
  CheckConfigTables(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is nothing to choose a table by, and size - 1 would wrap round to a
  // huge length.
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  using F = ConfigFiles;
  try {
    // The remainder makes each byte value valid: a first byte of 14 gives 14 % 12 = 2, so the rest
    // of the input is read as the Level table.
    switch (data[0] % 12) {
      case 0:
        Try<Day>(F::Day, text, &ConfigTables::days);
        break;
      case 1:
        Try<Translation>(F::Translation, text, &ConfigTables::translation);
        break;
      case 2:
        Try<Level>(F::Level, text, &ConfigTables::levels);
        break;
      case 3:
        Try<Perfume>(F::Perfume, text, &ConfigTables::perfumes);
        break;
      case 4:
        Try<People>(F::People, text, &ConfigTables::peoples);
        break;
      case 5:
        Try<RawMaterial>(F::RawMaterial, text, &ConfigTables::rawMaterials);
        break;
      case 6:
        Try<Shop>(F::Shop, text, &ConfigTables::shops);
        break;
      case 7:
        Try<Skin>(F::Skin, text, &ConfigTables::skins);
        break;
      case 8:
        Try<Chest>(F::Chest, text, &ConfigTables::chests);
        break;
      case 9:
        Try<Fragrance>(F::Fragrance, text, &ConfigTables::fragrances);
        break;
      case 10:
        Try<Body>(F::Body, text, &ConfigTables::bodys);
        break;
      // Only a remainder of 11 arrives here.
      default:
        Try<Cap>(F::Cap, text, &ConfigTables::caps);
        break;
    }
  } catch (const ConfigError&) {
  }
  return 0;
}
