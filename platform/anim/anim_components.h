#pragma once

namespace plat {

class ComponentRegistry;
class Engine;

// Makes "Animator" and "ParticleSystem" known to templates.
void RegisterAnimComponents(ComponentRegistry& registry);

// Adds the tween manager to the engine; call once at start-up, before the first frame, so
// it is not first added from inside another system's update.
void InstallAnimSystems(Engine& engine);

}  // namespace plat
