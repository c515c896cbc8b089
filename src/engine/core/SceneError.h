#pragma once
// A fault in a scene or template file: one line that names the file, the object path and the field.
#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
 public:
  SceneError(const std::string& file, const std::string& objectPath, const std::string& field,
             const std::string& problem)
      : std::runtime_error(Format(file, objectPath, field, problem)) {}

  static std::string Format(const std::string& file, const std::string& objectPath,
                            const std::string& field, const std::string& problem) {
    std::string s = file;
    if (!objectPath.empty()) s += ": object \"" + objectPath + "\"";
    if (!field.empty()) s += ": field " + field;
    return s + ": " + problem;
  }
};

}  // namespace engine
