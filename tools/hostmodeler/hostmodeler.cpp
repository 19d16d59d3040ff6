// A command-line stand-in of the host modeler for the tests and the demo: it
// hands models to the tools and takes their results out of the modeler's
// temp folder, writes a sample model and prints what the deformer reads.
//
//   hostmodeler send FILE           FILE becomes "kvxout.tmp" in the temp folder
//   hostmodeler take DIR            moves "kvxin.lod" and "kvxin.mrg" into DIR
//   hostmodeler sample [--v91] FILE writes the three-object sample model
//   hostmodeler dump FILE           prints the current object as read

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/registry.h"
#include "samplemodel.h"
#include "shared/modelreader.h"
#include "shared/tempfiles.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: hostmodeler send FILE\n"
    "       hostmodeler take DIR\n"
    "       hostmodeler sample [--v91] FILE\n"
    "       hostmodeler dump FILE\n";

int Usage(const char* problem) {
  std::fprintf(stderr, "hostmodeler: %s\n%s", problem, kUsage);
  return kUsageError;
}

int Failed(const std::string& message) {
  std::fprintf(stderr, "hostmodeler: %s\n", message.c_str());
  return kFailed;
}

// The modeler's temp folder as the settings store keeps it; the paths in it
// are made by shared::TempFilePath, as the tools make them.
std::optional<std::string> TempFolder() {
  const std::string key = std::string(shared::kModelerRoot) + "\\" + shared::kModelerKeyPath;
  platform::KeyOpenProblem problem{};
  auto opened = platform::RegistryKey::OpenReadOnly(shared::kModelerRoot, shared::kModelerKeyPath, &problem);
  if (!opened) {
    const std::string store = "the settings store " + platform::SettingsStorePath();
    Failed(problem == platform::KeyOpenProblem::kTooLarge ? store + " is too large (over 1 MiB)"
                                                           : store + " has no key " + key);
    return std::nullopt;
  }
  auto folder = opened->ReadString("temp");  // an empty value is none
  if (!folder) Failed("the key " + key + " has no value \"temp\"");
  return folder;
}

// Writes the file under another name beside it and renames it into place.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string staging = path + ".part";
  platform::File file;
  bool written = file.Create(staging) && file.Write(bytes.data(), bytes.size());
  written = file.Close() && written;
  if (written && platform::RenameReplace(staging, path)) return true;
  platform::RemoveFile(staging);
  return false;
}

int Send(const std::string& source) {
  auto folder = TempFolder();
  if (!folder) return kFailed;
  const std::string target = shared::TempFilePath(*folder, shared::kModelerOutputFile);
  // The copy is staged beside the target and renamed, so no reader sees half a file.
  if (!platform::CopyFileReplace(source, target)) return Failed("cannot copy " + source + " to " + target);
  return 0;
}

// Moves a file, across file systems by a copy when a rename cannot.
bool MoveFile(const std::string& from, const std::string& to) {
  if (platform::RenameReplace(from, to)) return true;
  return platform::CopyFileReplace(from, to) && platform::RemoveFile(from);
}

int Take(const std::string& directory) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return Failed(directory + " is not a folder");
  auto folder = TempFolder();
  if (!folder) return kFailed;
  int status = 0;
  for (const char* name : {shared::kModelerInputFile, shared::kMergeFile}) {
    const std::string from = shared::TempFilePath(*folder, name);
    if (!platform::IsRegularFile(from)) continue;
    const std::string to = (std::filesystem::path(directory) / name).string();
    if (MoveFile(from, to)) {
      std::printf("%s\n", to.c_str());
    } else {
      status = Failed("cannot move " + from + " to " + to);
    }
  }
  return status;
}

int Sample(const std::string& path, bool v91) {
  const std::vector<uint8_t> image = v91 ? hostmodeler::SampleImageV91() : hostmodeler::SampleImageV81();
  if (!WriteWholeFile(path, image)) return Failed("cannot write " + path);
  return 0;
}

int Dump(const std::string& path) {
  platform::File file;
  if (!file.OpenExisting(path, platform::kOpenRead)) return Failed("cannot open " + path);
  shared::ModelState model;
  if (shared::ReadModel(file, model) != shared::kSuccess) {
    std::fputs("not a model\n", stderr);
    return kFailed;
  }
  std::printf("variant %s\n", model.ModelVariant == shared::kVariantV91 ? "v91" : "v81");
  std::printf("objects %d current %d\n", model.objectCount, model.currentObject);
  for (size_t i = 0; i < model.objectNames.size(); ++i) {
    const shared::ObjectName& name = model.objectNames[i];
    std::string_view text(name.data(), name.size());
    text = text.substr(0, text.find('\0'));  // up to the first NUL, at most 16 bytes
    std::printf("name %zu %.*s\n", i, static_cast<int>(text.size()), text.data());
  }
  std::printf("vertices %d polygons %d\n", model.vertexCount(), model.polygonCount());
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    const shared::MeshVertex& v = model.vertices[i];
    std::printf("v %zu %d %d %d\n", i, v.x, v.y, v.z);
  }
  for (size_t i = 0; i < model.polygons.size(); ++i) {
    const shared::MeshPolygon& p = model.polygons[i];
    std::printf("f %zu %d %d %d 0x%04x\n", i, p.a, p.b, p.c, static_cast<uint32_t>(p.edges) >> 16);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : Failed("cannot write the dump");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  const std::string_view command = args[0];
  std::vector<std::string> operands;
  bool v91 = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (command == "sample" && args[i] == "--v91") {
      v91 = true;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage(("unknown option " + std::string(args[i])).c_str());
    } else {
      operands.emplace_back(args[i]);
    }
  }
  if (command != "send" && command != "take" && command != "sample" && command != "dump") {
    return Usage(("unknown command " + std::string(command)).c_str());
  }
  if (operands.size() != 1) {
    return Usage((std::string(command) + " takes exactly one " + (command == "take" ? "DIR" : "FILE")).c_str());
  }
  const std::string& operand = operands[0];
  if (command == "send") return Send(operand);
  if (command == "take") return Take(operand);
  if (command == "sample") return Sample(operand, v91);
  return Dump(operand);
}
