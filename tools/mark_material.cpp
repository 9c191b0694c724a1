#include "tools/mark_material.h"

#include "platform/scene/templates.h"

void MarkMaterial::Deserialize(plat::FieldReader& fields) { (void)fields; }
void MarkMaterial::Awake() {}
