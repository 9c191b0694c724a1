#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/role_type.h"
#include "core/skin_library.h"
#include "data/config/config_records.h"
#include "data/game_state.h"
#include "frame/singleton_mono.h"
#include "platform/anim/tween_handle.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "tools/level_link.h"

namespace Frame {
class Task;
}
namespace plat {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
class Button;
}  // namespace plat
class FragranceControl;
class MarkMaterial;
class RoleControl;

// The tool shown on the skin stage; also the skin table's Type.
enum class SkinState { Plat = 0, Hammer = 1, Rod = 2 };

// The scene's one level controller: the current step of the level, the reset of the shop for
// a new customer, the level clock, the fade, the tutorial pointer and the operations of the
// level's steps (materials, pouring and finishing). Customer operations forward to the
// customer queue and reactions.
// Template fields (all optional; paths are object paths in the scene): "GrindingRod", "Straw",
// "BottleParents", "yanmobo", "EmojParent", "SkinCamera", "PlateMesh", "HammerMesh",
// "RodMesh", "PlateMeshSkin", "HammerMeshSkin", "RodMeshSkin", "glass", "perfumeFxPoint",
// "clientParents", "fade", "coinUI", "showPos", "desks", "fornitures", "decors", "butterfly",
// "happyFx", "sadFx", "endFx", "fxParent", "LiquidPartic", "BottleEffect", "Celebrate",
// "Tutorial", "RawMaterialPoss", "FragranceBottles", "materials", "yamoboani", "Bottles",
// "controlPoint", "flyHeight", "maxCount", "LeftPoint", "RightPoint", "skinsArr"; "skinKinds"
// (the files of the plate's, the hammer's and the rod's skin models and materials, in that
// order, read into SkinMeshs and SkinMats).
class GameControl : public Frame::SingletonMono<GameControl>, public LevelLink {
 public:
  OLF_COMPONENT(GameControl)
  static std::string FullTypeName() { return "GameControl"; }

  // Scene references.
  plat::Ref<plat::GameObject> GrindingRod;
  plat::Ref<plat::GameObject> Straw;
  plat::Ref<plat::Transform> BottleParents;
  plat::Ref<plat::Transform> yanmobo;
  plat::Ref<plat::Transform> EmojParent;
  plat::Ref<plat::GameObject> SkinCamera;
  plat::Ref<plat::Transform> PlateMesh, HammerMesh, RodMesh;
  plat::Ref<plat::Transform> PlateMeshSkin, HammerMeshSkin, RodMeshSkin;
  plat::Ref<plat::GameObject> glass;
  plat::Ref<plat::Transform> perfumeFxPoint;
  plat::Ref<plat::Transform> clientParents;
  plat::Ref<plat::Animator> fade;
  plat::Ref<plat::GameObject> coinUI;
  plat::Ref<plat::Transform> showPos;
  std::vector<plat::Ref<plat::GameObject>> desks, fornitures, decors, butterfly;
  plat::Ref<plat::GameObject> happyFx, sadFx, endFx;
  plat::Ref<plat::Transform> fxParent;
  plat::Ref<plat::ParticleSystem> LiquidPartic, BottleEffect;
  plat::Ref<plat::Transform> Celebrate;
  plat::Ref<plat::Transform> Tutorial;
  plat::Ref<plat::Transform> RawMaterialPoss;
  plat::Ref<plat::Transform> FragranceBottles;
  plat::Ref<plat::Transform> materials;
  plat::Ref<plat::Animator> yamoboani;
  std::vector<plat::Ref<plat::Transform>> Bottles;
  plat::Ref<plat::Transform> controlPoint;
  plat::Ref<plat::Transform> LeftPoint, RightPoint;
  std::vector<std::string> skinsArr;      // skin icon sprite paths
  std::array<SkinMeshDate, 3> SkinMeshs;  // by SkinState
  std::array<SkinMatDate, 3> SkinMats;    // by SkinState

  // Level state.
  ::SkinState skinState = ::SkinState::Plat;
  std::vector<plat::Ref<MarkMaterial>> materialInfo;
  int brokenCount = 0;
  float needBroken = 0.0f;  // not read
  int choosePerId = 0;
  Perfume choosePerfume;
  int tempKey = 0;
  bool dayComplete = false;
  std::vector<int> MaterialIds;
  float GameTime = 0.0f;
  bool StartTiming = false;
  bool DropDown = false;
  float flyHeight = 1.0f;
  plat::Vec3 platePos{0.0f};
  int maxCount = 5;
  std::vector<int> addScoresId;
  plat::Ref<plat::Transform> Bottole;
  GameState CelebrateState = GameState::None;
  bool SkinFirstEnter = false;
  bool rodDrop = false;
  std::shared_ptr<Frame::Task> fadeTask;
  plat::TweenRef pourSeq;
  float StartPos = 1.117f;
  plat::Ref<FragranceControl> fragranceControl;
  std::vector<plat::Color> PicMats;  // each scale mark's own colour (its alpha blinks)
  std::vector<int> PicMatNums;
  std::array<float, 10> interval{1.184f,  1.1869f, 1.2086f, 1.2325f, 1.2481f,
                                 1.2645f, 1.2818f, 1.2964f, 1.3122f, 1.3276f};

  // The scale's height, in the marks' holder, of a fill fraction p (0 to 0.9): where a mark for
  // p stands, and where the scale's gauge reads p.
  float MarkHeight(float p) const override;

  // The current step; setting it moves the main camera to the step's pose.
  GameState State() const override { return state_; }
  void SetState(GameState state);

  // Resets the shop scene for the player's current level.
  void Init();
  // Shows or hides the tutorial overlay; with a button, its cut-out sits on the button and,
  // when fix is set, follows it every frame.
  void TutorialGuid(bool show, plat::Button* button, bool fix);
  // Plays the full-screen fade and runs action after process (0..1) of the clip.
  void PlayFade(float process, std::function<void()> action);
  // The end screen opened: state End, the coin counter and the finished bottle on show.
  void OnEndUI();
  // The end screen closed: the finished bottle is put away.
  void DisableEndUI();

  // Room: exactly the object of the player's level of each store line shows.
  void RefreshRoom();
  // A level just bought (0 desk, 1 furniture, anything else decoration): shown with a sparkle.
  void UpgradeRoom(int index);
  // Shows the first child (the effect) of every child of trans and hides them after time s.
  void PlayChildrenFx(plat::Transform* trans, float time);
  // Stops the start with a table error when a store line reaches more levels than the scene
  // has room objects for.
  void CheckRoom();
  static constexpr float kUpgradeFxSeconds = 2.0f;

  // Skins. The skin stage (SkinCamera) is on while the skin screen is open.
  void ShowSkinCamera(bool show);
  // The tool kind on the skin stage; setting it moves the skin camera to that kind's pose.
  ::SkinState SkinState() const { return skinState; }
  void SetSkinState(::SkinState state);
  // After a kind change: the hammer shows only on its own pose; the rod drops into place.
  void HideSkin();
  // Dresses the display model of type (0 plate, 1 hammer, 2 rod) in that mesh and material.
  void ChangeSkin(int type, const std::string& meshName, const std::string& materialName);
  // The first mesh or material of that name in the kind's list, or none.
  const SkinMesh* GetMesh(int type, const std::string& meshName) const;
  const SkinMat* GetMat(int type, const std::string& matName) const;
  // Dresses the working plate, hammer and rod in the skins the player wears.
  void DressWorkingTools();
  // The skin row worn for kind type, the kind's starting skin when the save names none of
  // that kind (a damaged save); null only when the table lacks even that.
  static const Skin* WornSkin(int type);
  static constexpr float kRodDropSeconds = 0.8f;

  // Customers (forwarded to the customer queue and reactions).
  RoleControl* First() const;
  bool clientWalking() const;
  void FirstPlayAnim(RoleAnim anim);
  void LoadClients();
  void RefreshClients();
  void DeQueue(bool anim);
  void ActAfterChoose(bool happy);
  void PlayClientFeel();
  plat::GameObject* EmojManage(int type, const plat::Vec3& position, float time,
                               float scale) override;

  // Scoring of the picked materials against the chosen perfume.
  void CalScore();

  // Materials: picking, breaking progress and material data by piece name.
  void Choose();
  void SendChoose();
  void CalBrokenTimes();
  void OpenRb();
  void OneBroken() override;
  // The deepest demolition reached by the pieces of raw material id.
  int BrokenProcess(int id) const;
  // The raw material of a piece by its name: kind 0 its Depth (1 for a "_zi" piece), kind 2
  // its BrokenDepth; 0 when no material matches.
  int GetArg(const std::string& name, int kind) const override;
  // The id of the raw material whose PathName the name contains (the last matching row);
  // 0, logged, when none does.
  int GetIdByName(const std::string& name) const override;

  // Palette: the fragrance dosing of the palette step.
  void StartPalatte();
  // The palette is done: its bottles, their labels and the marks leave the counter, so the
  // later views (the drawer, the mortar) are not crowded by them.
  void PutAwayPalette();
  // A press in the palette step: picks up the fragrance bottle under the pointer.
  void ChoosePalette();
  // A reached scale mark blinks away.
  void PicDisApear(int id) override;
  // A skin icon by name (type 0, skins), or an empty path when there is none.
  std::string GetSprite(const std::string& name, int type);

  // Candidate bottles: the template named after a perfume picture, or a fresh hidden-top copy
  // of it under BottleParents; none when no template has that name.
  plat::Transform* GetBottles(const std::string& name, bool copy) override;
  // A tray bottle tapped: it moves up to the pouring holder.
  void SelectBottle(plat::Transform* bottle, int id) override;

  // Pouring, bottling and finishing.
  void Pour();
  void DilutionStart();
  void Bottling();
  void BottlingEnd() override;
  void WearPerfumeInit();
  void WearPerfume();
  void PlayButterfly();
  void PlaySprinkle(int count);
  void InitSprinkle();
  void PlayCelebrate();

  // What the tools read (LevelLink).
  int OrderedPerfumeId() const override { return choosePerId; }
  const std::vector<plat::Ref<MarkMaterial>>& MaterialPieces() const override {
    return materialInfo;
  }
  FragranceControl* HeldFragrance() const override;
  plat::Transform* MaterialsHolder() const override { return materials.Get(); }
  plat::Transform* EffectsHolder() const override { return fxParent.Get(); }
  plat::Transform* Mortar() const override { return yanmobo.Get(); }
  plat::Transform* PourPoint(bool left) const override {
    return left ? LeftPoint.Get() : RightPoint.Get();
  }

  void Deserialize(plat::FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void StepIdle(float dt);
  // Puts the named mesh and material on a tool's model holder; a name the kind lacks keeps
  // that part of the look and logs one line.
  void DressTool(plat::Transform* holder, int type, const std::string& meshName,
                 const std::string& materialName);
  std::shared_ptr<Frame::Task> rodDropTask_;
  bool fromTemplate_ = false;  // made from the scene's data, which must hold the room
  // The room objects of store line index (0 desk, 1 furniture, 2 decoration) and its level.
  std::vector<plat::Ref<plat::GameObject>>& RoomPart(int index);
  static int RoomLevel(int index);
  GameState state_ = GameState::Enter;
  plat::Ref<plat::Button> tutorialTarget_;
  bool tutorialFix_ = false;
};
