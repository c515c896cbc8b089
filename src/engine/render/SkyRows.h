#pragma once
// The sky's colour along the world image's rows, from a draw list's clear colours: what the
// world image is cleared to before its sprites, and what the bars beside it are filled with.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::render {

// The colour of the world image's row `row` (0 at the top) of `rows`; above the image the top
// band's colour, below it the bottom's.
Color SkyRow(const DrawList& list, int row, int rows);

// The number of flat bands (a plain sky is one) and the first row of each (0 at the top), for
// drawing a band at a time.
int SkyBandCount(const DrawList& list);
int SkyBandStart(const DrawList& list, int band, int rows);

}  // namespace engine::render
