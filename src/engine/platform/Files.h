#pragma once
// Small file operations for the game's private files, written so that a crash or a full disk
// never leaves a half-written file behind and nothing is ever silently overwritten.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// True when something (file, directory, or the target of a symbolic link) exists at path.
bool PathExists(const std::string& path);

// The whole content of a regular file, or none when it is missing, is not a regular file (a
// directory, a device such as /dev/zero, a FIFO), cannot be read, or is larger than maxBytes; why,
// when given, then says which in a few words ("is a directory", "is larger than 16777216 bytes",
// or the system's reason).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes,
                                                  std::string* why = nullptr);
// The same as text: the asset readers' form.
std::optional<std::string> ReadWholeText(const std::string& path, size_t maxBytes,
                                         std::string* why = nullptr);

// How much the readers of the game's own files take: far above any shipped file, far below what
// would hurt the game.
inline constexpr size_t kMaxTextFileBytes = size_t{16} << 20;   // scenes, maps, sheets, scripts
inline constexpr size_t kMaxImageFileBytes = size_t{16} << 20;  // PNG files
inline constexpr size_t kMaxSoundFileBytes = size_t{64} << 20;  // WAV and Ogg files

// Replaces path with bytes: writes a temporary file of its own in the same directory
// (path + ".tmp-<pid>-<serial>"), flushes it to disk, renames it over path and flushes the
// directory. Either path keeps its old content or it holds all of bytes, whoever else writes it at
// the same time. On failure the temporary file this call made is removed and the reason is
// returned (and the system's error number in error, when given); on success the result is "".
// Temporary files of path left by processes that no longer run are removed first.
std::string WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                int* error = nullptr);

// Removes the temporary files of path (see above) that writers which no longer run have left
// behind: a writer killed mid-write leaves its own.
void RemoveLeftTemporaries(const std::string& path);

enum class RenameResult { Done, TargetExists, Failed };

// Renames from to to unless something already exists at to, which is then left untouched.
// error receives the reason of a Failed result.
RenameResult RenameNoReplace(const std::string& from, const std::string& to, std::string* error);

// The UTC time as YYYYMMDDTHHMMSSZ, for the names of files moved aside.
std::string UtcStamp(std::time_t now);

// Moves path to base, or to base-1, base-2, ... while those names are taken; never replaces
// anything. Gives the new path, or none with the reason in error.
std::optional<std::string> MoveAside(const std::string& path, const std::string& base,
                                     std::string* error);

}  // namespace engine
