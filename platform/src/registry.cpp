/*
 * Reads one section of an INI-style settings text file, found through environment variables, into
 * a case-insensitive snapshot of names and values. OpenReadOnly reads the whole file once, up to a
 * size limit, and strips a leading byte-order mark. It then scans the lines for a section header
 * equal to root and path joined by a backslash, and collects that section's name/value pairs.
 * ReadString then looks up names in that snapshot, so later edits to the file are not seen by a
 * key already opened.
 */
#include "platform/registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// A settings store is a few lines; anything larger is not one.
constexpr std::streamsize kMaxStoreBytes = 1 << 20;

// Only ASCII A to Z are lowered; any other byte, including each byte of a UTF-8 sequence, passes
// unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Only spaces and tabs are stripped; a carriage return or other whitespace stays.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// An empty variable counts as unset; with HOME unset too, the path becomes
// "/.config/modeler-registry.ini".
std::string SettingsStorePath() {
  if (const char* explicitPath = std::getenv("MODELER_REGISTRY"); explicitPath && *explicitPath)
    return explicitPath;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/modeler-registry.ini";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/modeler-registry.ini";
}

std::optional<RegistryKey> RegistryKey::OpenReadOnly(std::string_view root, std::string_view path,
                                                      KeyOpenProblem* problem) {
  auto refuse = [problem](KeyOpenProblem why) {
    if (problem) *problem = why;
    return std::nullopt;
  };
  std::ifstream in(SettingsStorePath(), std::ios::binary);
  if (!in) return refuse(KeyOpenProblem::kNoStore);
  // Reading one byte past the limit tells a file of exactly kMaxStoreBytes, which is accepted,
  // from a larger one: 1,048,577 bytes read gives gcount above the limit and kTooLarge.
  std::string text(static_cast<size_t>(kMaxStoreBytes) + 1, '\0');
  in.read(text.data(), kMaxStoreBytes + 1);
  // A short file sets eof and fail but not bad, so only a real read error is refused here.
  if (in.bad()) return refuse(KeyOpenProblem::kNoStore);
  if (in.gcount() > kMaxStoreBytes) return refuse(KeyOpenProblem::kTooLarge);
  text.resize(static_cast<size_t>(in.gcount()));
  // Editors on other systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());

  // Root "HKCU" and path "Software\Modeler" match the header "[hkcu\SOFTWARE\modeler]"; spaces
  // inside the brackets are kept and must match too.
  const std::string wanted = Lower(std::string(root) + "\\" + std::string(path));
  RegistryKey key;
  bool found = false;
  bool inSection = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view trimmed = TrimSpaces(line);
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      inSection = Lower(trimmed.substr(1, trimmed.size() - 2)) == wanted;
      // A repeated matching section turns inSection back on, so its values add to or replace
      // earlier ones.
      found = found || inSection;
      continue;
    }
    if (!inSection) continue;
    // The split is at the first '=', so a value may itself contain '='.
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = Lower(TrimSpaces(std::string_view(line).substr(0, equals)));
    const std::string_view value = TrimSpaces(std::string_view(line).substr(equals + 1));
    if (name.empty()) continue;
    if (value.empty())
      key.values_.erase(name);  // an empty value is no value
    else
      key.values_.insert_or_assign(name, std::string(value));
  }
  // A matching header with no values still opens as an empty key.
  if (!found) return refuse(KeyOpenProblem::kNoKey);
  return key;
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
  auto it = values_.find(Lower(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
