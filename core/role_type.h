#pragma once

#include <string_view>

// What kind of customer figure: a whole figure with its own controllers, or one dressed from
// pooled hair, outfit (or top and bottom) and shoes.
enum class RoleType : int { New = 0, Old = 1 };

// The animations a customer plays; RoleControl::PlayAnim maps each to a state name.
enum class RoleAnim : int {
  Happy = 0,
  Talk = 1,
  Special = 2,
  Change = 3,
  Angry = 4,
  Idle = 5,
  Walk = 6,
};

// The state a RoleAnim plays when no random variant is picked; empty for an unknown value.
inline std::string_view DefaultRoleState(RoleAnim anim) {
  switch (anim) {
    case RoleAnim::Happy: return "ani_Happy";
    case RoleAnim::Talk: return "ani_Talk";
    case RoleAnim::Special: return "ani_Specially";
    case RoleAnim::Change: return "ani_Change_01";
    case RoleAnim::Angry: return "ani_Angry";
    case RoleAnim::Idle: return "ani_Idle";
    case RoleAnim::Walk: return "ani_Walk";
  }
  return {};
}
