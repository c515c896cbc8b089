#include "engine/render/Effects.h"

#include "engine/core/Kinds.h"

FP_REGISTER_KIND(engine::render::Effects)
