#pragma once
// Whole-file reads and writes for record files.  None of these throw: failures
// are logged with the file's path and reported through the result.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// True for an existing regular file (a folder of that name is not a file).
bool FileExists(const std::filesystem::path& path);

/// The file's whole text; nullopt when it is missing (silently) or unreadable (logged).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

/// Replaces the file's text so that a crash at any point leaves either the old
/// or the new complete text: the text goes to a hidden temporary file beside
/// it (".NAME.tmp"), is flushed to disk, then renamed over the target.  A
/// temporary file left by a crash is never read and the next write reuses it.
bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text);

/// Renames `path` to `path` + `suffix`, replacing an older file of that name.
bool MoveAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace engine
