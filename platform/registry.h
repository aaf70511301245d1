#pragma once
// The installation's registry values, kept in an INI file on this platform.
//
// [HKEY_LOCAL_MACHINE\SOFTWARE\QUARVELDON\TAVRIN5K\CurrentVersion]
// SystemFilePath=/home/me/.local/share/tavrin5k/
// [Ports]
// Port1=/dev/ttyUSB0

#include <map>
#include <optional>
#include <string>

namespace tavrin {

inline constexpr const char* kInstallationKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARVELDON\\TAVRIN5K\\CurrentVersion";

class Registry {
 public:
  virtual ~Registry() = default;
  // The raw value under the installation key; nullopt when the key or value is missing.
  virtual std::optional<std::string> queryValue(const std::string& name) const = 0;
  // The device that stands for serial port n.
  virtual std::string portDevice(int port) const = 0;
};

class IniRegistry : public Registry {
 public:
  IniRegistry() = default;
  explicit IniRegistry(const std::string& path) { load(path); }
  // False when the file cannot be read (every value then reads as missing).
  bool load(const std::string& path);
  void parse(const std::string& text);
  std::optional<std::string> queryValue(const std::string& name) const override;
  std::string portDevice(int port) const override;
  void set(const std::string& section, const std::string& name, const std::string& value) {
    sections_[section][name] = value;
  }
  // TAVRIN5K_REGISTRY, else $XDG_CONFIG_HOME/tavrin5k/registry.ini (~/.config when unset)
  // when that file exists, else /etc/tavrin5k/registry.ini.
  static std::string defaultPath();

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace tavrin
