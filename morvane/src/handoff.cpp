#include "morvane/handoff.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/filestamp.h"
#include "shared/modelpatch.h"
#include "shared/modelreader.h"

namespace morvane {

namespace {

using shared::kFailure;
using shared::kSuccess;
using shared::Status;
using shared::TempFilePath;

// The error boxes of the hand-off, Japanese and English.
using Message = shared::Text;
constexpr const Message& kCloseFailed = shared::kTempCloseFailed;
constexpr const Message& kCopyFailed = shared::kTempCreateFailed;
constexpr const Message& kRenameFailed = shared::kTempRenameFailed;
constexpr Message kCopyWriteFailed{"テンポラリファイル書き込み失敗",
                                   "Data didn't be written in the temporary file."};
constexpr Message kWorkingWriteFailed{"データ書き込み失敗", "Data doesn't be written in the file."};

void Show(const HandoffContext& context, const Message& message) {
  shared::ShowErrorBox(context.languageId, message);
}

template <typename Callback, typename... Args>
void Call(const Callback& callback, const Args&... args) {
  if (callback) callback(args...);
}

// The temp folder, or the registry box and false.
bool LookUpTempFolder(const HandoffContext& context, std::string& folder) {
  if (shared::ReadModelerFolder(folder, shared::kTempFolder) == kSuccess) return true;
  shared::ShowRegistryError(context.languageId);
  return false;
}

// The patch-writers need a loaded model and the working file that model was
// read from, held by this process: a handle that some earlier path closed
// must never be written through. A current object without vertices is a
// model like any other: its patch writes nothing. When the working handle is
// not held, the working files are locked once more; failing that, the
// write-failure box.
bool WorkingFileReady(HandoffContext& context, const Message& writeFailed) {
  const bool loaded = context.model.objectCount > 0;
  if (loaded && !context.lock.working.IsOpen()) {
    shared::UnlockTempFiles(context.lock);
    shared::LockTempFiles(context.lock, context.languageId);
  }
  if (loaded && context.lock.working.IsOpen()) return true;
  Show(context, writeFailed);
  return false;
}

// The deformed vertices into a file of the loaded model's variant; a file of
// another variant is left alone.
Status PatchVertices(platform::File& file, const shared::ModelState& model) {
  switch (model.ModelVariant) {
    case shared::kVariantV81: return shared::WriteVerticesV81(file, model);
    case shared::kVariantV91: return shared::WriteVerticesV91(file, model);
    default: return kSuccess;
  }
}

Status PatchCurrentObject(platform::File& file, const shared::ModelState& model) {
  switch (model.ModelVariant) {
    case shared::kVariantV81: return shared::WriteCurrentObjectV81(file, model);
    case shared::kVariantV91: return shared::WriteCurrentObjectV91(file, model);
    default: return kSuccess;
  }
}

// Unlocks the working files and copies the working file to `target` in the
// temp folder; the copy box when that fails.
Status CopyWorkingFile(const HandoffContext& context, const std::string& folder, const char* target) {
  shared::UnlockTempFiles(context.lock);
  if (shared::CopyTempFile(TempFilePath(folder, shared::kWorkingFile), TempFilePath(folder, target)) ==
      kSuccess)
    return kSuccess;
  Show(context, kCopyFailed);
  return kFailure;
}

// An import that cannot finish after its read: no control may act on a
// model that has no base vertices, so the mesh goes (the HOLD arrays stay:
// the poll has already decided about them), and the window shows no model.
Status AbandonImport(HandoffContext& context) {
  shared::ReleaseMesh(context.model, 1);
  Call(context.window.setStatusText, std::string());
  Call(context.window.clearView);
  return kFailure;
}

// The name of an input in the temp folder.
const char* InputFileName(int16_t which) {
  return which == kInputFromModeler ? shared::kModelerOutputFile : shared::kReimportFile;
}

// Records a failed import of `which` as it leaves the temp folder, then shows
// `box` unless a try of the same unchanged input showed it already.
Status FailImport(HandoffContext& context, int16_t which, std::optional<FailedImport>& failed,
                  const Message* box) {
  const PendingInputState state = StateOfPendingInput(which);
  // The poll forgets a failure once its input or the folder changes: one
  // still here failed on this very input.
  const bool retried = failed.has_value();
  const auto wait = retried ? std::min(failed->wait * 2, kLongestRetryWait) : kFirstRetryWait;
  if (box && !(retried && failed->shownBox == box)) Show(context, *box);
  failed = FailedImport{which, state, box, std::chrono::steady_clock::now() + wait, wait};
  return kFailure;
}

}  // namespace

PendingInputState StateOfPendingInput(int16_t which) {
  std::string folder;
  if (shared::ReadModelerFolder(folder, shared::kTempFolder) != kSuccess) return {};
  return {platform::StampOf(folder.empty() ? "." : folder),
          platform::StampOf(TempFilePath(folder, InputFileName(which)))};
}

bool ImportDue(std::optional<FailedImport>& failed, int16_t which,
               std::chrono::steady_clock::time_point now) {
  if (failed && (failed->which != which || failed->state != StateOfPendingInput(which))) failed.reset();
  return !failed || now >= failed->nextTry;
}

Status ImportModel(HandoffContext& context, int16_t which, std::optional<FailedImport>& failed) {
  Call(context.window.restartPolling);
  std::string folder;
  if (shared::ReadModelerFolder(folder, shared::kTempFolder) != kSuccess)
    return FailImport(context, which, failed, &shared::kRegistryFailed);
  const bool fromModeler = which == kInputFromModeler;
  // A new model replaces the working file whatever becomes of it; a
  // re-import that cannot be read must leave it, the model's last copy.
  if (fromModeler) shared::DeleteTempFile(TempFilePath(folder, shared::kWorkingFile));

  const std::string input = TempFilePath(folder, InputFileName(which));
  platform::File file;
  if (shared::OpenTempFile(input, file, platform::kOpenRead) != kSuccess)
    return FailImport(context, which, failed, nullptr);

  // The input becomes the working file that Transfer patches in place: a
  // link, or a file with another name elsewhere, would have it patch a file
  // outside the temp folder. Such an input is refused as one that does not
  // read, and only its name goes.
  if (!file.IsOnlyNameOf(input) || shared::ReadModel(file, context.model) != kSuccess) {
    // The state is left empty; the file that failed goes, so the next poll
    // does not read it again.
    shared::ReleaseMesh(context.model, 1);
    shared::CloseTempFile(file);
    Call(context.window.setStatusText, std::string());
    shared::DeleteTempFile(input);
    Call(context.window.clearView);
    return FailImport(context, which, failed, nullptr);
  }
  // A failure from here on shows its box (recorded first) and leaves no
  // half-loaded model.
  const auto abandon = [&](const Message& box) {
    FailImport(context, which, failed, &box);
    return AbandonImport(context);
  };
  if (shared::CloseTempFile(file) != kSuccess) return abandon(kCloseFailed);
  if (fromModeler && shared::CopyTempFile(input, TempFilePath(folder, shared::kBackupFile)) != kSuccess)
    return abandon(kCopyFailed);
  if (!fromModeler) shared::DeleteTempFile(TempFilePath(folder, shared::kWorkingFile));
  if (shared::RenameTempFile(input, TempFilePath(folder, shared::kWorkingFile)) != kSuccess)
    return abandon(kRenameFailed);
  if (fromModeler) {
    Call(context.window.resetDeformControls);
    // A re-import queued for the model this one replaces would bring the
    // older model back over it at the next poll.
    shared::DeleteTempFile(TempFilePath(folder, shared::kReimportFile));
  }

  failed.reset();
  shared::MakeBaseVertices(context.model);
  shared::LockTempFiles(context.lock, context.languageId);
  ShowCounts(context);
  return kSuccess;
}

Status TransferToModeler(HandoffContext& context) {
  std::string folder;
  if (!LookUpTempFolder(context, folder)) return kFailure;
  if (!WorkingFileReady(context, kCopyWriteFailed)) return kFailure;
  if (PatchVertices(context.lock.working, context.model) != kSuccess) {
    shared::CloseTempFile(context.lock.working);
    Show(context, kCopyWriteFailed);
    return kFailure;
  }
  return CopyWorkingFile(context, folder, shared::kModelerInputFile);
}

Status LoadModelFile(HandoffContext& context, const std::string& path) {
  shared::UnlockTempFiles(context.lock);
  std::string folder;
  if (!LookUpTempFolder(context, folder)) return kFailure;
  Status result = kSuccess;
  if (shared::CopyTempFile(path, TempFilePath(folder, shared::kModelerOutputFile)) != kSuccess) {
    Show(context, kCopyFailed);
    result = kFailure;
  }
  shared::LockTempFiles(context.lock, context.languageId);
  return result;
}

Status SaveModelFile(HandoffContext& context, const std::string& path) {
  if (!WorkingFileReady(context, kCopyWriteFailed)) return kFailure;
  shared::UnlockTempFiles(context.lock);
  std::string folder;
  if (!LookUpTempFolder(context, folder)) return kFailure;

  // Every failure from here on locks the working files again.
  const auto fail = [&context](const Message& message) {
    Show(context, message);
    shared::LockTempFiles(context.lock, context.languageId);
    return kFailure;
  };
  if (shared::CopyTempFile(TempFilePath(folder, shared::kWorkingFile), path) != kSuccess)
    return fail(kCopyFailed);
  platform::File copy;
  if (shared::OpenTempFile(path, copy, platform::kOpenReadWrite) != kSuccess) return fail(kCopyWriteFailed);
  if (PatchVertices(copy, context.model) != kSuccess) {
    shared::CloseTempFile(copy);
    return fail(kCopyWriteFailed);
  }
  if (shared::CloseTempFile(copy) != kSuccess) return fail(kCloseFailed);
  shared::LockTempFiles(context.lock, context.languageId);
  return kSuccess;
}

Status ReloadWithObject(HandoffContext& context, int16_t objectNumber) {
  std::string folder;
  if (!LookUpTempFolder(context, folder)) return kFailure;
  if (!WorkingFileReady(context, kWorkingWriteFailed)) return kFailure;

  platform::File& working = context.lock.working;
  if (PatchVertices(working, context.model) != kSuccess) {
    Show(context, kWorkingWriteFailed);
    return kFailure;
  }
  const int16_t previous = context.model.currentObject;
  context.model.currentObject = objectNumber;
  if (PatchCurrentObject(working, context.model) != kSuccess) {
    context.model.currentObject = previous;
    Show(context, kWorkingWriteFailed);
    return kFailure;
  }
  if (CopyWorkingFile(context, folder, shared::kReimportFile) != kSuccess) return kFailure;
  shared::LockTempFiles(context.lock, context.languageId);
  return kSuccess;
}

Status RestoreBackup(HandoffContext& context) {
  std::string folder;
  if (shared::ReadModelerFolder(folder, shared::kTempFolder) != kSuccess) return kFailure;
  shared::UnlockTempFiles(context.lock);
  if (shared::CopyTempFile(TempFilePath(folder, shared::kBackupFile),
                           TempFilePath(folder, shared::kModelerOutputFile)) != kSuccess) {
    Show(context, kCopyFailed);
    return kFailure;
  }
  shared::LockTempFiles(context.lock, context.languageId);
  return kSuccess;
}

void RemoveWorkingFiles(shared::ModelState& model, shared::TempFileLock& lock) {
  std::string folder;
  const bool known = shared::ReadModelerFolder(folder, shared::kTempFolder) == kSuccess;
  shared::UnlockTempFiles(lock);
  if (known) {
    shared::DeleteTempFile(TempFilePath(folder, shared::kWorkingFile));
    shared::DeleteTempFile(TempFilePath(folder, shared::kBackupFile));
  }
  shared::ReleaseMesh(model, 0);
}

std::string_view ObjectNameText(const shared::ObjectName& name) {
  const std::string_view bytes(name.data(), name.size());
  return bytes.substr(0, bytes.find('\0'));
}

std::string CountsText(const shared::ModelState& model) {
  std::string text;
  const size_t current = static_cast<size_t>(model.currentObject);
  if (model.currentObject >= 0 && current < model.objectNames.size())
    text = ObjectNameText(model.objectNames[current]);
  text += "  F:" + std::to_string(model.polygonCount()) + " V:" + std::to_string(model.vertexCount());
  return text;
}

void ShowCounts(HandoffContext& context) { Call(context.window.setStatusText, CountsText(context.model)); }

std::string SavePathWithExtension(std::string_view chosen) {
  constexpr std::string_view kExtension = ".kvx";
  std::string path(chosen);
  if (!path.ends_with(kExtension)) path += kExtension;
  return path;
}

}  // namespace morvane
