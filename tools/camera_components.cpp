/*
 * Makes the camera controller, virtual camera, path and dolly cart known to the component
 * registry, each under a string equal to its class name.
 */
#include "tools/camera_components.h"

#include "platform/scene/templates.h"
#include "tools/camera_control.h"
#include "tools/camera_dolly_cart.h"
#include "tools/camera_path.h"
#include "tools/camera_virtual.h"

void RegisterCameraComponents(plat::ComponentRegistry& registry) {
  registry.Register<CameraControl>("CameraControl");
  registry.Register<CameraVirtual>("CameraVirtual");
  registry.Register<CameraPath>("CameraPath");
  registry.Register<CameraDollyCart>("CameraDollyCart");
}
