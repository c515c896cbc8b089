/*
 * Registers CallCounter as a kind that button calls can name.
 */
#include "engine/ui/CallCounter.h"

#include "engine/core/Kinds.h"

FP_REGISTER_KIND(uitest::CallCounter)
