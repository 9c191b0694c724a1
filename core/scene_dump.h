#pragma once

#include <nlohmann/json.hpp>

namespace plat {
class Scene;
class GameObject;
class Canvas;
}

// The live scene and UI tree as JSON, for tests and scripted runs. Each node has "name",
// "path" (what a script's tap takes), "active" (in the hierarchy), "button" (takes taps now),
// "rect" ([x, y, w, h] in canvas units from the lower left, UI nodes only), "text" (texts
// only) and "children".
nlohmann::json DumpScene(const plat::Scene& scene);
nlohmann::json DumpObject(const plat::GameObject& object);

// The first root canvas of the scene, through which canvas units map to screen pixels.
plat::Canvas* FindRootCanvas(const plat::Scene& scene);
