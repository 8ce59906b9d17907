// The settings of palvik_requiem, in a file beside its module: assets/fighter/fz/palvik_requiem.settings for
// assets/fighter/fz/palvik_requiem.so. The key of its enciphered names lives there, not in the code.
//
// The file is UTF-8 text, one setting a line, "NAME = VALUE"; blank lines and lines that start with '#' are
// skipped, and blanks around the name and the value are not part of them. Its one setting:
//   key   the 8-byte text whose UTF-8 bytes are the DES key of the movie's enciphered names (both clips)
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace palvik_requiem {

struct Settings {
  std::string key;
};

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the settings from `text`; `file` names it in errors. An unknown name, a name given twice, a line that
// is not NAME = VALUE, a missing key or a key that is not 8 bytes is a SettingsError naming the file, the line
// and what is wrong.
Settings parseSettings(std::string_view text, const std::string& file);
// Reads the file; one that cannot be read is a SettingsError naming it.
Settings readSettings(const std::filesystem::path& file);

// The settings file of the module that holds this code.
std::filesystem::path settingsFile();
// The module's settings, read from settingsFile() on first use; a file that cannot be read is a SettingsError
// on every use, so that each load of the movie says what is wrong.
const Settings& settings();

}  // namespace palvik_requiem
