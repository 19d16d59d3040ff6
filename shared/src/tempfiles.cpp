/*
 * Finds the modeler's temp folder through a read-only registry key, then opens, creates, copies,
 * renames, deletes and locks the temp files in it, reporting each outcome as kSuccess or kFailure.
 */
#include "shared/tempfiles.h"

#include "platform/dialogs.h"
#include "platform/registry.h"

namespace shared {

Status ReadModelerFolder(std::string& folder, int which) {
  auto key = platform::RegistryKey::OpenReadOnly(kModelerRoot, kModelerKeyPath);
  if (!key) return kFailure;
  // Any other value of `which` succeeds without touching `folder`, and a missing value leaves
  // `folder` empty.
  if (which == kTempFolder || which == kModelDataFolder)
    folder = key->ReadString(which == kTempFolder ? "temp" : "modeldata").value_or("");
  return kSuccess;
}

std::string TempFilePath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // A slash goes only between a nonempty folder and the name: "tmp" and "a" give "tmp/a", while an
  // empty folder gives just "a".
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

Status OpenTempFile(const std::string& path, platform::File& handle, int mode) {
  platform::File opened;
  if (!opened.OpenExisting(path, mode)) return kFailure;
  // The handle is replaced only after the open succeeds, so on failure it keeps what it had.
  handle = std::move(opened);
  return kSuccess;
}

Status CloseTempFile(platform::File& handle) { return handle.Close() ? kSuccess : kFailure; }

Status DeleteTempFile(const std::string& path) {
  return platform::RemoveFile(path) ? kSuccess : kFailure;
}

Status RenameTempFile(const std::string& from, const std::string& to) {
  return platform::RenameNoReplace(from, to) ? kSuccess : kFailure;
}

Status CopyTempFile(const std::string& from, const std::string& to) {
  return platform::CopyFileReplace(from, to) ? kSuccess : kFailure;
}

Status CreateTempFile(const std::string& path, platform::File& handle) {
  if (handle.IsOpen()) handle.Close();
  return handle.CreateNew(path) ? kSuccess : kFailure;
}

void DiscardTempFile(platform::File& handle, const std::string& path) {
  if (handle.IsOpen()) handle.Close();
  platform::RemoveFile(path);
}

void RemoveStaleCopies() {
  std::string folder;
  if (ReadModelerFolder(folder, kTempFolder) == kSuccess) platform::RemoveStaleCopies(folder);
}

Status CanOpenFile(const std::string& path) {
  platform::File probe;
  return probe.OpenExisting(path, platform::kOpenRead) ? kSuccess : kFailure;
}

int16_t CheckPendingInput() {
  std::string folder;
  if (ReadModelerFolder(folder, kTempFolder) != kSuccess) return -1;
  // The modeler output is checked before the reimport file, so 0 wins when both can be opened; -1
  // also covers an unreadable registry key.
  if (CanOpenFile(TempFilePath(folder, kModelerOutputFile)) == kSuccess) return 0;
  if (CanOpenFile(TempFilePath(folder, kReimportFile)) == kSuccess) return 1;
  return -1;
}

void ShowErrorBox(int16_t languageId, const Text& message) {
  constexpr Text kCaption{"エラー", "Error"};
  platform::MessageBox(message.In(languageId), kCaption.In(languageId), platform::MsgButtons::Ok,
                       platform::MsgIcon::Exclamation);
}

void ShowRegistryError(int16_t languageId) {
  ShowErrorBox(languageId, kRegistryFailed);
}

Status LockTempFiles(TempFileLock& lock, int16_t languageId) {
  std::string folder;
  if (ReadModelerFolder(folder, kTempFolder) != kSuccess) {
    ShowRegistryError(languageId);
    return kFailure;
  }
  // Both files stay open in `lock`, opened for exclusive read and write, until UnlockTempFiles
  // closes them.
  if (OpenTempFile(TempFilePath(folder, kWorkingFile), lock.working,
                   platform::kOpenReadWriteExclusive) != kSuccess)
    return kFailure;
  if (OpenTempFile(TempFilePath(folder, kBackupFile), lock.backup,
                   platform::kOpenReadWriteExclusive) != kSuccess)
    return kFailure;
  return kSuccess;
}

Status UnlockTempFiles(TempFileLock& lock) {
  if (!lock.working.IsOpen() && !lock.backup.IsOpen()) return kFailure;
  bool ok = true;
  // Close is written before `&& ok` so that a failed first close does not skip the second one.
  if (lock.working.IsOpen()) ok = lock.working.Close() && ok;
  if (lock.backup.IsOpen()) ok = lock.backup.Close() && ok;
  return ok ? kSuccess : kFailure;
}

}  // namespace shared
