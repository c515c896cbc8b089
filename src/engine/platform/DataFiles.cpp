#include "engine/platform/DataFiles.h"

#include <cerrno>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {

namespace {

std::optional<DataFiles::Refusal> Write(const std::string& path,
                                        const std::vector<uint8_t>& bytes) {
  int error = 0;
  std::string why = WriteFileAtomically(path, bytes, &error);
  if (why.empty()) return std::nullopt;
  return DataFiles::Refusal{std::move(why), error == ENOSPC || error == EDQUOT};
}

}  // namespace

std::optional<DataFiles::Refusal> DataFiles::Replace(const std::string& path,
                                                     std::vector<uint8_t> bytes) {
  std::optional<Refusal> refusal = Write(path, bytes);
  if (!refusal) {
    kept_.erase(path);
    return std::nullopt;
  }
  ++refusals_;
  kept_[path] = Kept{std::move(bytes), *refusal};
  return refusal;
}

std::optional<std::vector<uint8_t>> DataFiles::Read(const std::string& path,
                                                    size_t maxBytes) const {
  if (auto it = kept_.find(path); it != kept_.end()) return it->second.bytes;
  return ReadWholeFile(path, maxBytes);
}

bool DataFiles::Exists(const std::string& path) const {
  return kept_.count(path) != 0 || PathExists(path);
}

void DataFiles::Forget(const std::string& path) {
  kept_.erase(path);
}

std::vector<std::string> DataFiles::Retry() {
  std::vector<std::string> written;
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (std::optional<Refusal> refusal = Write(it->first, it->second.bytes)) {
      it->second.refusal = std::move(*refusal);
      ++it;
    } else {
      written.push_back(it->first);
      it = kept_.erase(it);
    }
  }
  return written;
}

std::map<std::string, DataFiles::Refusal> DataFiles::Waiting() const {
  std::map<std::string, Refusal> out;
  for (const auto& [path, kept] : kept_) out.emplace(path, kept.refusal);
  return out;
}

}  // namespace engine
