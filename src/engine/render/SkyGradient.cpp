#include "engine/render/SkyGradient.h"

#include "engine/core/Kinds.h"

FP_REGISTER_KIND(engine::render::SkyGradient)
