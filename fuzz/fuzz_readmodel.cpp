// Feeds arbitrary bytes to the model reader as a file. Whatever it accepts,
// the patch-writers must accept too; a v81 patch of the mesh just read must
// leave the file as it was, and a v91 patch must leave a file that reads to
// the same mesh.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/file.h"
#include "shared/modelpatch.h"
#include "shared/modelreader.h"

namespace {

// One scratch file per process, made on the first call and reused for every input. It goes in
// TMPDIR when that is set and not empty, otherwise in /tmp.
const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/fuzz_readmodel-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    // atexit takes a function with no captures, so the path is kept in a static that the lambda
    // can reach.
    static std::string removeAtExit = pattern;
    std::atexit([] { ::unlink(removeAtExit.c_str()); });
    return pattern;
  }();
  return path;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<uint8_t> Contents(platform::File& file) {
  // Reads the whole file from the start and aborts on a short read.
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  Require(file.Seek(0) && file.Read(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()));
  return bytes;
}

bool EmptyState(const shared::ModelState& model) {
  return model.vertices.empty() && model.polygons.empty() && model.screenPoints.empty() &&
         model.objectNames.empty() && model.objectCount == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::File file;
  // The Seek(0) puts the reader at the input's first byte.
  Require(file.Create(ScratchPath()) && file.Write(data, size) && file.Seek(0));

  shared::ModelState model;
  if (shared::ReadModel(file, model) != shared::kSuccess) {
    // A refused input must leave the model wholly empty, never half filled.
    Require(EmptyState(model));
    return 0;
  }
  // A successful read must leave the file position at the start.
  Require(file.Tell() == 0);
  Require(model.objectCount >= 1 && model.currentObject >= 0 && model.currentObject < model.objectCount);
  Require(model.objectNames.size() == static_cast<size_t>(model.objectCount));
  Require(model.screenPoints.empty());  // not projected
  for (const shared::MeshPolygon& p : model.polygons) {
    for (int32_t index : {p.a, p.b, p.c}) Require(index >= 0 && index < model.vertexCount());
  }

  // A v81 patch of the mesh just read must leave the bytes identical. The size == 0 case is
  // accepted without the memcmp.
  if (model.ModelVariant == shared::kVariantV81) {
    Require(shared::WriteVerticesV81(file, model) == shared::kSuccess);
    Require(shared::WriteCurrentObjectV81(file, model) == shared::kSuccess);
    const std::vector<uint8_t> after = Contents(file);
    Require(after.size() == size && (size == 0 || std::memcmp(after.data(), data, size) == 0));
  } else {
    Require(shared::WriteVerticesV91(file, model) == shared::kSuccess);
    Require(shared::WriteCurrentObjectV91(file, model) == shared::kSuccess);
    // v91 bytes may change, so the file is read again and its vertices and polygons are compared.
    shared::ModelState again;
    Require(shared::ReadModel(file, again) == shared::kSuccess);
    Require(again.vertices == model.vertices && again.polygons == model.polygons);
  }
  return 0;
}
