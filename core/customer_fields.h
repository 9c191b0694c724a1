#pragma once

// Lists of object paths in templates are read by the screens' helper.
#include "ui/ref_list.h"
