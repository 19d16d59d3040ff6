#pragma once
// The modeler's folders and the file operations of the hand-off: thin
// wrappers that return the status result and show nothing (the lock of the
// deformer's working files excepted). Every path in the temp folder is made
// by TempFilePath.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "shared/status.h"
#include "shared/text.h"

namespace shared {

// The key under HKEY_LOCAL_MACHINE where the modeler keeps its folders.
inline constexpr const char* kModelerRoot = "HKEY_LOCAL_MACHINE";
inline constexpr const char* kModelerKeyPath = "SOFTWARE\\Quendrix\\Brimlow\\path";

// Which folder ReadModelerFolder reads.
constexpr int kTempFolder = 0;       // value "temp"
constexpr int kModelDataFolder = 1;  // value "modeldata"

// File names in the temp folder.
inline constexpr const char* kModelerOutputFile = "kvxout.tmp";  // modeler -> deformer
inline constexpr const char* kWorkingFile = "Morvane.tmp";
inline constexpr const char* kBackupFile = "Mvbkup.tmp";
inline constexpr const char* kReimportFile = "Mvout.tmp";
inline constexpr const char* kModelerInputFile = "kvxin.lod";    // deformer -> modeler
inline constexpr const char* kMergeFile = "kvxin.mrg";           // generators -> modeler

// Reads the temp folder (which = kTempFolder) or the model-data folder
// (kModelDataFolder) into `folder`; a missing (or empty) value gives "", any
// other `which` reads nothing. -1 when the key does not open (folder
// untouched).
Status ReadModelerFolder(std::string& folder, int which);

// The path of the file `name` in the temp folder `folder` as
// ReadModelerFolder gives it. The stored folder ends with a separator; one
// that does not gets it here, so every program puts the same file at the same
// place. An empty folder (no value) leaves the bare name, relative to the
// current folder.
std::string TempFilePath(const std::string& folder, std::string_view name);

Status OpenTempFile(const std::string& path, platform::File& handle, int mode);
Status CloseTempFile(platform::File& handle);
Status DeleteTempFile(const std::string& path);
Status RenameTempFile(const std::string& from, const std::string& to);  // fails on an existing target
Status CopyTempFile(const std::string& from, const std::string& to);    // replaces the target

// Creates a generator's staging file afresh, for writing: whatever had the
// name goes first (a link or another name of a file elsewhere included), and
// the new file is created exclusively, never through a link.
Status CreateTempFile(const std::string& path, platform::File& handle);

// Drops a staging file whose writing failed: closes it if it is still open
// and deletes it, so that no partial model stays in the temp folder.
void DiscardTempFile(platform::File& handle, const std::string& path);

// Deletes what copies cut short (by a kill or a crash) left in the temp
// folder: only the copies' own staging files that no copy is writing.
// Nothing happens when the key does not open.
void RemoveStaleCopies();

// Which input waits in the temp folder: 0 "kvxout.tmp", 1 "Mvout.tmp",
// -1 neither (or no temp folder).
int16_t CheckPendingInput();

// 1 when the file opens for reading.
Status CanOpenFile(const std::string& path);

// The deformer's hold on its two working files while a model is loaded.
struct TempFileLock {
  platform::File working;  // "Morvane.tmp"
  platform::File backup;   // "Mvbkup.tmp"
};

// Opens "Morvane.tmp", then "Mvbkup.tmp", with no sharing. A failed lookup
// shows the registry box in the language `languageId` selects; a failed
// second open leaves the working file held.
Status LockTempFiles(TempFileLock& lock, int16_t languageId);

// Closes the held handles, the working one first; -1 when none was held or a
// close reported an error.
Status UnlockTempFiles(TempFileLock& lock);

// The messages of the hand-off steps that every program words alike.
inline constexpr Text kRegistryFailed{"レジストリキーオープン失敗", "Registry key didn't open."};
inline constexpr Text kTempCreateFailed{"テンポラリファイル作成失敗", "Temporary file didn't be created."};
inline constexpr Text kTempCloseFailed{"テンポラリファイルクローズ失敗", "Temporary file didn't close."};
inline constexpr Text kTempRenameFailed{"テンポラリファイル名変更失敗", "Temporary file didn't be renamed."};

// The box a hand-off operation shows when the registry key does not open.
void ShowRegistryError(int16_t languageId);

// An error box: the message under the caption "エラー" ("Error"), OK
// button, exclamation icon; Japanese when `languageId` is 1041.
void ShowErrorBox(int16_t languageId, const Text& message);

}  // namespace shared
