#include "outline/tempfile.h"

#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/registry.h"

namespace outline {
namespace {

constexpr std::string_view kRegistryRoot = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kRegistryPath = "SOFTWARE\\Quendrix\\Brimlow\\path";

Status ToStatus(bool ok) { return ok ? shared::kSuccess : shared::kFailure; }

// The steps of the hand-off that can fail, each with its message.
enum class HandOffStep { Registry, Create, Write, Close, Rename };

struct StepMessage {
  const char* japanese;
  const char* english;
};

StepMessage MessageOf(HandOffStep step) {
  switch (step) {
    case HandOffStep::Registry:
      return {"レジストリキーオープン失敗", "Registry key didn't open."};
    case HandOffStep::Create:
      return {"テンポラリファイル作成失敗", "Temporary file didn't be created."};
    case HandOffStep::Write:
      return {"テンポラリファイル書き込み失敗", "Data didn't be written in the file."};
    case HandOffStep::Close:
      return {"テンポラリファイルクローズ失敗", "Temporary file didn't close."};
    case HandOffStep::Rename:
      break;
  }
  return {"テンポラリファイル名変更失敗", "Temporary file didn't be renamed."};
}

Status Fail(HandOffStep step, int16_t languageId) {
  const bool japanese = languageId == platform::kLangJapanese;
  const StepMessage message = MessageOf(step);
  platform::MessageBox(japanese ? message.japanese : message.english,
                       japanese ? "エラー" : "Error", platform::MsgButtons::Ok,
                       platform::MsgIcon::Exclamation);
  return shared::kFailure;
}

}  // namespace

Status ReadModelerFolder(std::string& folder) {
  auto key = platform::RegistryKey::OpenReadOnly(kRegistryRoot, kRegistryPath);
  if (!key) return shared::kFailure;
  folder = key->ReadString("temp").value_or(std::string());
  return shared::kSuccess;
}

Status CreateTempFile(TempFileHandle& handle, const std::string& path) {
  if (handle.file.IsOpen()) handle.file.Close();
  return ToStatus(handle.file.Create(path, {.followLinks = false}));
}

Status WriteTempFile(TempFileHandle& handle, const void* buffer, size_t length) {
  return ToStatus(handle.file.Write(buffer, length));
}

Status CloseTempFile(TempFileHandle& handle) { return ToStatus(handle.file.Close()); }

Status RenameTempFile(const std::string& from, const std::string& to) {
  return ToStatus(platform::RenameNoReplace(from, to));
}

Status DeleteTempFile(const std::string& path) { return ToStatus(platform::RemoveFile(path)); }

Status HandOffNewObject(TempFileHandle& handle, std::string_view stagingName,
                        const std::function<std::vector<uint8_t>()>& makeImage,
                        int16_t languageId, OldMergeFile oldMergeFile) {
  std::string folder;
  if (ReadModelerFolder(folder) == shared::kFailure) return Fail(HandOffStep::Registry, languageId);
  const std::string staging = folder + std::string(stagingName);
  const std::string merge = folder + std::string(kMergeFileName);
  if (CreateTempFile(handle, staging) == shared::kFailure)
    return Fail(HandOffStep::Create, languageId);
  // A missing merge file is normal.
  if (oldMergeFile == OldMergeFile::DeleteAfterCreate) DeleteTempFile(merge);

  std::vector<uint8_t> image;
  try {
    image = makeImage();
  } catch (...) {
    CloseTempFile(handle);
    throw;
  }
  if (WriteTempFile(handle, image.data(), image.size()) == shared::kFailure) {
    CloseTempFile(handle);
    return Fail(HandOffStep::Write, languageId);
  }
  if (CloseTempFile(handle) == shared::kFailure) return Fail(HandOffStep::Close, languageId);

  if (oldMergeFile == OldMergeFile::DeleteBeforeRename) DeleteTempFile(merge);
  if (RenameTempFile(staging, merge) == shared::kFailure) return Fail(HandOffStep::Rename, languageId);
  DeleteTempFile(folder + std::string(kModelerOutFileName));
  return shared::kSuccess;
}

}  // namespace outline
