#pragma once
// Writes a packed sheet as <sheet>.png and its description <sheet>.json.
#include <string>
#include <vector>

#include "ArtSource.h"
#include "SheetPacker.h"

namespace fpart {

void WritePng(const Image& image, const std::string& path);

// The description in the game's sheet format; frames and clips keep their source order.
std::string SheetJson(const std::string& sheet, const PackedSheet& packed,
                      const std::vector<const ClipSource*>& clips, const SheetSettings& settings);

}  // namespace fpart
