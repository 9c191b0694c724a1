// The browser's fonts come preloaded with the page's data (cut down to the game's characters by
// web/subset_fonts.py), at fixed places.
#include <filesystem>

#include "platform/assets/font_set.h"
#include "platform/web/web_paths.h"

namespace plat {

FontFiles FontFiles::FindSystem() {
  auto found = [](const char* name) {
    FontFile file;
    const std::filesystem::path path = std::filesystem::path(web::kFontsDir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) file.path = path.string();
    return file;
  };
  FontFiles files;
  files.regular = found("DejaVuSans.ttf");
  files.bold = found("DejaVuSans-Bold.ttf");
  files.cjk = found("WenQuanYiMicroHei.ttf");
  return files;
}

}  // namespace plat
