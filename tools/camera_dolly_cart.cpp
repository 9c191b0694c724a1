/*
 * Advances m_Position by speed times frame time and puts the object on the matching path point, so
 * position and transform change together while a path is set.
 */
#include "tools/camera_dolly_cart.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "tools/camera_path.h"

void CameraDollyCart::SetPosition(float pos) {
  m_Position = pos;
  Place();
}

void CameraDollyCart::Update() {
  CameraPath* path = m_Path.Get();
  if (!path) return;
  m_Position = std::min(path->MaxPos(), m_Position + m_Speed * engine().time().deltaTime);
  Place();
}

void CameraDollyCart::Place() {
  if (CameraPath* path = m_Path.Get()) {
    // Needed for positions set directly and for negative speeds, since Update caps only the upper
    // end.
    m_Position = std::clamp(m_Position, 0.0f, path->MaxPos());
    transform()->SetPosition(path->EvaluatePosition(m_Position));
  }
}

void CameraDollyCart::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("path", m_Path);
  fields.Get("speed", m_Speed);
  fields.Get("position", m_Position);
}
