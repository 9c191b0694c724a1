#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/scene/transform.h"

namespace Frame {

// One value for Utils::Format: a text, an integer, a float or a bool.
class FormatArg {
 public:
  enum class Kind { Text, Int, UInt, Float, Double, Bool };
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  FormatArg(bool v) : kind_(Kind::Bool), int_(v) {}
  FormatArg(float v) : kind_(Kind::Float), double_(v) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T v) {
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int;
      int_ = static_cast<int64_t>(v);
    } else {
      kind_ = Kind::UInt;
      uint_ = static_cast<uint64_t>(v);
    }
  }

  // Writes the value as the game's texts expect: floats shortest ("1.5", "3"), bools
  // "True"/"False"; pattern is a format such as "F2", "D3", "N0", "X" or "P0".
  void AppendTo(std::string& out, std::string_view pattern) const;

 private:
  Kind kind_ = Kind::Text;
  std::string_view text_;
  int64_t int_ = 0;
  uint64_t uint_ = 0;
  double double_ = 0.0;
};

// Shared text building, child-object helpers and small debug utilities.
class Utils {
 public:
  // A routine of one step that waits seconds of game time, then ends.
  static plat::Routine Delay(float seconds);

  // Composite formatting: "{0}", "{1:F2}", "{0,5}" placeholders; "{{" and "}}" are braces.
  static std::string Format(std::string_view src, std::initializer_list<FormatArg> args);
  template <class... Args>
  static std::string Format(std::string_view src, const Args&... args) {
    return Format(src, {FormatArg(args)...});
  }
  static std::string Concat(std::string_view s1, std::string_view s2);
  static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3);
  // The second shared builder, emptied, for the caller to fill; do not hold it across
  // another utility call.
  static std::string& GetShareStringBuilder();

  // Destroys every child of _trans (at the end of the frame), unless IgnoreName is not
  // empty and is _trans's own name.
  static void DestoryChildren(plat::Transform* _trans, std::string_view IgnoreName = "");
  static void HideChildren(plat::Transform* _trans);
  static void ShowChildren(plat::Transform* _trans);
  // Puts _trans and every active object below it on the named layer.
  static void ChangeLayer(plat::Transform* _trans, std::string_view _layerName);

  // The canvas position of a world point seen by a camera given as its view-projection
  // matrix (GL clip space, the camera looking down -Z): the viewport point (0..1) scaled by
  // the canvas size, measured from the canvas's lower left corner. For a point behind the
  // camera both coordinates change sign.
  static plat::Vec2 WorldToUIPosition(plat::Vec2 _canvasRect, const plat::Mat4& _camera,
                                      plat::Vec3 _worldPosition);

  // One debug line: "System.Int32[]:1,2,3" / "System.Boolean[]:True,False".
  static void PrintIntArray(const std::vector<int>& arr);
  static void PrintBoolArray(const std::vector<bool>& arr);
};

}  // namespace Frame
