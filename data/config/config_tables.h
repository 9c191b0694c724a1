#pragma once

#include <vector>

#include "data/config/config_records.h"

// The tables, each one array of its records in stored order.
struct Days {
  std::vector<Day> array;
};
struct Levels {
  std::vector<Level> array;
};
struct Perfumes {
  std::vector<Perfume> array;
};
struct Fragrances {
  std::vector<Fragrance> array;
};
struct RawMaterials {
  std::vector<RawMaterial> array;
};
struct Bodys {
  std::vector<Body> array;
};
struct Caps {
  std::vector<Cap> array;
};
struct Chests {
  std::vector<Chest> array;
};
struct Peoples {
  std::vector<People> array;
};
struct Shops {
  std::vector<Shop> array;
};
struct Skins {
  std::vector<Skin> array;
};
struct Translations {
  std::vector<Translation> array;
};

// All twelve tables, as the loader fills them.
struct ConfigTables {
  Days days;
  Translations translation;
  Levels levels;
  Peoples peoples;
  Perfumes perfumes;
  RawMaterials rawMaterials;
  Shops shops;
  Skins skins;
  Chests chests;
  Fragrances fragrances;
  Bodys bodys;
  Caps caps;
};
