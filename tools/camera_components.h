#pragma once

namespace plat {
class ComponentRegistry;
}

// Makes "CameraControl", "CameraVirtual", "CameraPath" and "CameraDollyCart" known to templates.
void RegisterCameraComponents(plat::ComponentRegistry& registry);
