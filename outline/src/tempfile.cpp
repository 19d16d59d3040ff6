/*
 * Adapts the shared temp-file calls to outline's Status and hands a newly built object to the
 * modeler. The image goes into a staging file in the modeler's temp folder, and that file is then
 * renamed over the merge file. Each failed step shows one error box in the given language and
 * returns kFailure. A failed write or close discards the staging file. An exception from the
 * builder also discards the staging file and is rethrown without a box.
 */
#include "outline/tempfile.h"

namespace outline {
namespace {

Status ToStatus(bool ok) { return ok ? shared::kSuccess : shared::kFailure; }

}  // namespace

Status ReadModelerFolder(std::string& folder) {
  return shared::ReadModelerFolder(folder, shared::kTempFolder);
}

Status CreateTempFile(TempFileHandle& handle, const std::string& path) {
  return shared::CreateTempFile(path, handle);
}

Status WriteTempFile(TempFileHandle& handle, const void* buffer, size_t length) {
  return ToStatus(handle.Write(buffer, length));
}

Status HandOffNewObject(TempFileHandle& handle, std::string_view stagingName,
                        const std::function<std::vector<uint8_t>()>& makeImage,
                        int16_t languageId) {
  std::string folder;
  if (ReadModelerFolder(folder) == shared::kFailure) {
    shared::ShowRegistryError(languageId);
    return shared::kFailure;
  }
  const std::string staging = shared::TempFilePath(folder, stagingName);
  const std::string merge = shared::TempFilePath(folder, shared::kMergeFile);
  auto fail = [languageId](const shared::Text& message) {
    shared::ShowErrorBox(languageId, message);
    return shared::kFailure;
  };
  if (CreateTempFile(handle, staging) == shared::kFailure)
    return fail(shared::kTempCreateFailed);

  std::vector<uint8_t> image;
  try {
    // The merge file is untouched while the image is built, so a build that throws keeps the
    // earlier one.
    image = makeImage();
  } catch (...) {
    shared::DiscardTempFile(handle, staging);
    throw;
  }
  // A staging file that was not written whole goes: no partial model stays.
  if (WriteTempFile(handle, image.data(), image.size()) == shared::kFailure) {
    shared::DiscardTempFile(handle, staging);
    return fail({"テンポラリファイル書き込み失敗", "Data didn't be written in the file."});
  }
  if (CloseTempFile(handle) == shared::kFailure) {
    shared::DiscardTempFile(handle, staging);
    return fail(shared::kTempCloseFailed);
  }

  DeleteTempFile(merge);  // a missing merge file is normal
  if (RenameTempFile(staging, merge) == shared::kFailure)
    return fail(shared::kTempRenameFailed);
  // The modeler's output file is removed only once the new merge file is in place; its absence is
  // not a failure.
  DeleteTempFile(shared::TempFilePath(folder, shared::kModelerOutputFile));
  return shared::kSuccess;
}

}  // namespace outline
