#pragma once

#include "platform/scene/ref.h"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

// One perfume choice button of the level screen: the tap target, the perfume's picture, the
// mark on the chosen button, the perfume's silhouette and its name.
// Template form (an entry of GameUI's "chooses"): {"button": path, "icon": path,
// "choose": path, "bigIcon": path, "name": path}.
struct ChoosePerfume {
  plat::Ref<plat::Button> button;
  plat::Ref<plat::Image> icon;
  plat::Ref<plat::Image> choose;
  plat::Ref<plat::Image> bigIcon;
  plat::Ref<plat::Text> name;
};
