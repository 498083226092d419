#pragma once
// The local platforms' record of what they were sent: one JSON object per
// line, appended to a file in the data folder.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {

/// `file` in the current data folder.
std::filesystem::path DataFile(std::string_view file);
/// Appends `line` and a line break; a failure is logged ("Could not write
/// WHAT to PATH: ..."), never thrown; a link, FIFO or folder in the file's
/// place is refused with one log line for the run.  Text that is not UTF-8 is written as U+FFFD,
/// so every line stays JSON.
/// `repairedFile` is the caller's note of the file whose torn last line
/// (left by a killed run) was already cut off.
void AppendJsonLine(const std::filesystem::path& path, const nlohmann::ordered_json& line, std::string_view what,
                    std::filesystem::path& repairedFile);
/// An event's parameters from their text: null when empty, the text itself as
/// a JSON string when it is not JSON (never thrown).
nlohmann::ordered_json ParamsOf(std::string_view text);

}  // namespace platform
