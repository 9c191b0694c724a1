#pragma once

// Where the browser build keeps things in the page's file system. The page's data package puts
// the content, the sprites and the fonts there; the data folder is kept in IndexedDB.
namespace plat::web {

inline constexpr const char* kAssetsDir = "/assets";
inline constexpr const char* kSpritesDir = "/sprites";
inline constexpr const char* kFontsDir = "/fonts";
inline constexpr const char* kDataDir = "/data";

}  // namespace plat::web
