#pragma once

namespace plat {
class ComponentRegistry;
}

// Makes the customer components ("RoleControl", "CustomerQueue", "CustomerReactions") known
// to templates.
void RegisterCustomerComponents(plat::ComponentRegistry& registry);
