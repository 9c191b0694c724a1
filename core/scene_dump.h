#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace plat {
class Engine;
class Scene;
class GameObject;
class Canvas;
}  // namespace plat

// The live scene and UI tree as JSON, for tests and scripted runs. Each node has "name",
// "path" (what a script's tap takes), "active" (in the hierarchy), "button" (takes taps now),
// "rect" ([x, y, w, h] in canvas units from the lower left, UI nodes only), "text" (texts
// only) and "children".
nlohmann::json DumpScene(const plat::Scene& scene);
nlohmann::json DumpObject(const plat::GameObject& object);

// The first root canvas of the scene, through which canvas units map to screen pixels.
plat::Canvas* FindRootCanvas(const plat::Scene& scene);

// Where a tap on the active object at `path` lands, in screen pixels from the lower left: the
// middle of a UI object, or where the main camera sees a scene object (its collider's middle).
// Nothing, and why, when there is no such object or it cannot be seen.
std::optional<plat::Vec2> TapPoint(plat::Engine& engine, const std::string& path,
                                   std::string* why = nullptr);
