/*
 * Hands a built box to the modeler through its temp folder. TransferData counts and allocates the
 * mesh, creates a staging file in the folder read from the modeler's setting, builds the mesh and
 * writes it there, then closes the staging file and renames it over the merge file in the same
 * folder. Any failing step ends the hand-off with an error box. The merge file is replaced only
 * after both the write and the close have succeeded.
 */
#include "kubbel/handoff.h"

#include "platform/dialogs.h"
#include "platform/language.h"
#include "shared/modelfile.h"

namespace kubbel {

shared::Status ReadModelerFolder(std::string& folder) {
  return shared::ReadModelerFolder(folder, shared::kTempFolder);
}

shared::Status RenameTempFile(const std::string& from, const std::string& to) {
  return platform::RenameReplace(from, to) ? shared::kSuccess : shared::kFailure;
}

shared::Status CloseAndRenameTempFile(const std::string& stagingPath, platform::File& handle) {
  // When the close fails, the staging file is passed to DiscardTempFile with its path instead of
  // being renamed.
  if (CloseTempFile(handle) != shared::kSuccess) {
    shared::DiscardTempFile(handle, stagingPath);
    return shared::kFailure;
  }
  // The folder keeps its trailing '/', so the merge file is named beside the staging file; a path
  // without any '/' gives an empty folder.
  const size_t slash = stagingPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : stagingPath.substr(0, slash + 1);
  return RenameTempFile(stagingPath, shared::TempFilePath(folder, shared::kMergeFile));
}

shared::Status CreateStagingFile(std::string& stagingPath, platform::File& handle) {
  std::string folder;
  if (ReadModelerFolder(folder) != shared::kSuccess) return shared::kFailure;
  // stagingPath is filled before the file is created, so the caller holds the name for a later
  // discard or rename.
  stagingPath = shared::TempFilePath(folder, kStagingFile);
  return CreateTempFile(stagingPath, handle);
}

shared::Status WriteModelFile(const BoxMesh& mesh, platform::File& handle) {
  const size_t V = mesh.positions.size(), F = mesh.triangles.size();
  std::vector<float> positions, vertexNormals, faceNormals;
  std::vector<int32_t> triangles;
  std::vector<uint16_t> edgeFlags;
  positions.reserve(3 * V);
  vertexNormals.reserve(3 * V);
  faceNormals.reserve(3 * F);
  triangles.reserve(3 * F);
  edgeFlags.reserve(F);
  for (size_t i = 0; i < V; ++i) {
    const BoxVector& p = mesh.positions[i];
    const BoxVector& n = mesh.vertexNormals[i];
    positions.insert(positions.end(), {p.x, p.y, p.z});
    vertexNormals.insert(vertexNormals.end(), {n.x, n.y, n.z});
  }
  for (size_t j = 0; j < F; ++j) {
    const BoxTriangle& t = mesh.triangles[j];
    const BoxVector& n = mesh.faceNormals[j];
    triangles.insert(triangles.end(), {t.a, t.b, t.c});
    faceNormals.insert(faceNormals.end(), {n.x, n.y, n.z});
    // The builder sets each edge value to 0 or 1, so each product is either 0 or that edge's bit;
    // kEdgeWritten is added for every triangle.
    edgeFlags.push_back(static_cast<uint16_t>(t.edgeAB * shared::kEdgeAB + t.edgeBC * shared::kEdgeBC +
                                              t.edgeCA * shared::kEdgeCA + shared::kEdgeWritten));
  }
  const shared::ModelObjectV91 object{"Kubbel", positions, vertexNormals, triangles, faceNormals,
                                      edgeFlags};
  return shared::WriteModelFileV91(handle, object);
}

namespace {

// The hand-off's messages are Japanese whatever the system's language.
void ShowTransferError(const char* text) {
  shared::ShowErrorBox(platform::kLangJapanese, {text, text});
}

}  // namespace

void TransferData(const BoxParameters& params) {
  int32_t V = 0, F = 0;
  CountVerticesFaces(params, V, F);
  BoxMesh mesh = AllocateBoxMesh(V, F);
  std::string stagingPath;
  platform::File staging;
  // The staging file is created before the mesh is built, so an unreadable folder setting shows
  // its box without any building.
  if (CreateStagingFile(stagingPath, staging) != shared::kSuccess) {
    ShowTransferError(shared::kTempCreateFailed.japanese);
    return;
  }
  BuildBoxMesh(params, mesh);
  if (WriteModelFile(mesh, staging) != shared::kSuccess) {
    ShowTransferError("テンポラリファイル書き込み失敗");
    shared::DiscardTempFile(staging, stagingPath);  // no partial model stays
    return;
  }
  if (CloseAndRenameTempFile(stagingPath, staging) != shared::kSuccess) {
    ShowTransferError(shared::kTempRenameFailed.japanese);
    return;  // a staging file still open is closed on the way out
  }
  mesh = {};
  platform::MessageBeep(platform::MsgIcon::None);
}

}  // namespace kubbel
