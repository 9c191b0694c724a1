#include "tools/fragrance_control.h"

void FragranceControl::Back() {}
