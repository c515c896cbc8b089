// The save reader: any bytes either give a record or none, and a record read back from what it
// writes is the same record, written byte for byte the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "flow/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const auto record = game::DecodeSave(bytes);
  if (!record) return 0;
  const std::vector<uint8_t> written = game::EncodeSave(*record);
  const auto again = game::DecodeSave(written);
  if (!again || !(*again == *record) || game::EncodeSave(*again) != written) std::abort();
  return 0;
}
