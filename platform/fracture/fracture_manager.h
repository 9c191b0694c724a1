#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

class Engine;
class Fracture;
class GameObject;

// The scene object that holds every loose fragment. It can be detached from its parent or
// destroyed with all its fragments; the next demolition makes a new one.
class FractureManager : public Component {
 public:
  OLF_COMPONENT(FractureManager)
  static constexpr const char* kObjectName = "FragmentRoot";

  // Called after a piece was replaced, with the piece (still alive until the frame ends)
  // and its new fragments.
  using DemolishListener = std::function<void(Fracture& piece, const std::vector<GameObject*>&)>;

  // The engine's manager, made on first use as a scene root.
  static FractureManager& Of(Engine& engine);
  // The engine's manager if one exists, without making one.
  static FractureManager* Find(Engine& engine);

  // Listeners live with the engine, not with one manager object, so a destroyed manager
  // does not take the game's registrations with it.
  static void AddDemolishListener(Engine& engine, DemolishListener listener);
  static void NotifyDemolished(Engine& engine, Fracture& piece,
                               const std::vector<GameObject*>& fragments);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace plat
