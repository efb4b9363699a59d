#pragma once
// Shared by the fuzz targets: a scratch folder of the process for inputs that must be files, and
// a quiet log.

#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process under the temporary folder, made once (and its log kept off stderr).
const std::string& scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its path.
std::string writeScratch(const std::string& name, std::string_view bytes);

}  // namespace fuzz
