#include "RegisterComponents.h"

void RegisterGameTypes() {
}
