#include "RegisterPluginStandIns.h"

#include "Tarn/Vibrator/VibrateControllerStandIn.h"

void RegisterPluginStandIns() { Tarn::Vibrator::VibrateControllerStandIn::Register(); }
