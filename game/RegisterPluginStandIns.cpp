#include "RegisterPluginStandIns.h"

#include "Additions/VibrateControllerStandIn.h"

void RegisterPluginStandIns() { Additions::VibrateControllerStandIn::Register(); }
