#pragma once

// Lists of object paths in templates are read by the screens' helper.
#include "platform/scene/ref_list.h"
