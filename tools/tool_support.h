#pragma once

#include <any>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "frame/s_message.h"
#include "platform/scene/ref.h"

struct GameConfig;
class GameManager;
class LevelLink;
namespace plat {
class Fracture;
class GameObject;
class Transform;
}  // namespace plat

// What the hands-on tools share: the level's step, the tunables, the fragment lists of the
// start-up object and the bus.
namespace tools {

// The scene's level controller, none when the scene has none (it is never made here).
LevelLink* Level();
// The level controller's step; None when there is no controller.
GameState LevelState();
// The scene's tunables, or the defaults when there is no start-up object.
const GameConfig& Tunables();

// A fresh message of that type, to fill and Post.
std::shared_ptr<Frame::s_message> Message(const std::string& type);
void Post(std::shared_ptr<Frame::s_message> msg);
void Post(const std::string& type, float value);

// A transform, game object or handle to either boxed in a message item; null otherwise.
plat::Transform* TransformOf(const std::any& item);

// The start-up object's lists, null without one. Gone pieces are dropped first, so every
// entry read is alive.
std::vector<plat::Ref<plat::Transform>>* Fragments();
std::vector<plat::Ref<plat::Transform>>* AllFragments();
bool Contains(const std::vector<plat::Ref<plat::Transform>>& list, const plat::Transform* t);
// Removes t (and every dead entry) from the list; true when t was in it.
bool Remove(std::vector<plat::Ref<plat::Transform>>& list, const plat::Transform* t);
// A piece is inside the mortar.
bool AnyPieceInMortar();
// Makes a demolished piece leave the mortar's list at once (destroyed ones read as gone).
void KeepFragmentListsClean();

// Puts a fresh fragments' holder where the picked materials' holder is (under the plate), so
// the fragments the hammer makes ride the plate as it tips them into the mortar.
void KeepFragmentsWithTheMaterials();

// The tools' random numbers for this run.
std::mt19937& Random();

// Moves the main camera to one of its level poses by index.
void MoveMainCamera(int poseIndex);

}  // namespace tools
