/*
 * Reads an INI file into a map from section name to keys and values, and answers the installation
 * key's values and serial port devices from it. load reads the whole file and hands its text to
 * parse, which adds to whatever sections are already held.
 */
#include "platform/registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tavrin {

namespace {
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
bool FileExists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}
}  // namespace

bool IniRegistry::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  parse(ss.str());
  return true;
}

void IniRegistry::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    // The trailing carriage return must go here because the value taken below is not trimmed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      // Keys that appear before any section header go under the empty section name.
      section = Trim(t.substr(1, t.size() - 2));
      continue;
    }
    // The search runs on the untrimmed line, and only the first '=' splits, so values may contain
    // '='.
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // A value keeps its blanks: the readers decide what to trim.
    std::string value = line.substr(eq + 1);
    // Quotes are stripped only when they are the value's first and last characters; a blank before
    // the opening quote keeps them.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // A repeated key overwrites its earlier value.
    sections_[section][Trim(line.substr(0, eq))] = value;
  }
}

std::optional<std::string> IniRegistry::queryValue(const std::string& name) const {
  auto s = sections_.find(kInstallationKey);
  if (s == sections_.end()) return std::nullopt;
  auto v = s->second.find(name);
  if (v == s->second.end()) return std::nullopt;
  return v->second;
}

std::string IniRegistry::portDevice(int port) const {
  auto s = sections_.find("Ports");
  if (s != sections_.end()) {
    auto v = s->second.find("Port" + std::to_string(port));
    if (v != s->second.end()) return Trim(v->second);
  }
  // Without an entry, port n maps to /dev/ttyUSB(n-1); port 1 gives /dev/ttyUSB0.
  return "/dev/ttyUSB" + std::to_string(port - 1);
}

std::string IniRegistry::defaultPath() {
  // The environment variable wins even when its file does not exist.
  if (const char* env = std::getenv("TAVRIN5K_REGISTRY"); env && *env) return env;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) config = std::string(home) + "/.config";
  if (!config.empty()) {
    std::string user = config + "/tavrin5k/registry.ini";
    if (FileExists(user)) return user;
  }
  return "/etc/tavrin5k/registry.ini";
}

}  // namespace tavrin
