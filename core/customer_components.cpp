/*
 * Registers three component types under strings equal to their class names; renaming a class in
 * code leaves its string unchanged.
 */
#include "core/customer_components.h"

#include "core/customer_queue.h"
#include "core/customer_reactions.h"
#include "core/role_control.h"
#include "platform/scene/templates.h"

void RegisterCustomerComponents(plat::ComponentRegistry& registry) {
  registry.Register<RoleControl>("RoleControl");
  registry.Register<CustomerQueue>("CustomerQueue");
  registry.Register<CustomerReactions>("CustomerReactions");
}
