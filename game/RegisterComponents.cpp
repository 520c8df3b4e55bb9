#include "RegisterComponents.h"

#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/ComponentRegistry.h"

void RegisterGameTypes() {
    engine::ComponentRegistry::Register<Tarn::Vibrator::Vibrator>("Vibrator");
}
