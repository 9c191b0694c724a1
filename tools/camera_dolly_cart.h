#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class CameraPath;

// An object that rides a camera path while enabled, at a steady speed in path positions per
// second, and stops at the path's end.
// Template fields: "path" (reference to an object with a CameraPath), "speed", "position".
class CameraDollyCart : public plat::Component {
 public:
  OLF_COMPONENT(CameraDollyCart)

  plat::Ref<CameraPath> m_Path;
  float m_Speed = 0.5f;
  float m_Position = 0.0f;

  // Puts the cart at a position along its path at once.
  void SetPosition(float pos);

  void Update() override;
  void Deserialize(plat::FieldReader& fields) override;

 private:
  void Place();
};
