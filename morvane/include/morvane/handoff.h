#pragma once
// The deformer's hand-off operations: each moves the model between the
// modeler's temp folder, the deformer's working files and the user's model
// files in a fixed sequence of file operations, reports a failed step in one
// error box (or silently where that step stays quiet), and returns 1 or -1.
//
// The operations work on the model state and the lock of the working files;
// what they do to the window goes through the callbacks of WindowEffects, so
// the sequences run and are tested without a window.
//
// Files in the temp folder: "kvxout.tmp" arrives from the modeler (or from
// Load and Reset) and becomes the working file "Morvane.tmp", locked with its
// backup "Mvbkup.tmp" while a model is loaded; "Mvout.tmp" queues a re-import
// of the working file with another current object; "kvxin.lod" goes back to
// the modeler.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/filestamp.h"
#include "shared/modelstate.h"
#include "shared/status.h"
#include "shared/tempfiles.h"

namespace morvane {

// What the hand-off operations ask of the window. An empty callback does nothing.
struct WindowEffects {
  // The load timer off and the poll timer on, so that polling resumes
  // whatever the import does.
  std::function<void()> restartPolling;
  // The status bar's single text: raw bytes, the object name as stored.
  std::function<void(const std::string&)> setStatusText;
  // The view image filled black.
  std::function<void()> clearView;
  // Every deformation bar back to its default.
  std::function<void()> resetDeformControls;
};

// The state one hand-off operation works on.
struct HandoffContext {
  shared::ModelState& model;
  shared::TempFileLock& lock;
  int16_t languageId;  // 1041: Japanese boxes
  const WindowEffects& window;
};

// Which input a poll found waiting, as CheckPendingInput tells it.
constexpr int16_t kInputFromModeler = 0;  // "kvxout.tmp"
constexpr int16_t kInputReimport = 1;     // "Mvout.tmp"

// The temp folder and one waiting input as they are now.
struct PendingInputState {
  platform::PathStamp folder;
  platform::PathStamp input;
  friend bool operator==(const PendingInputState&, const PendingInputState&) = default;
};
PendingInputState StateOfPendingInput(int16_t which);

// The last failed import of an input, kept while neither the input nor the
// temp folder changes. Tried again at once, it would mostly fail the same
// way; but what made it fail can pass without a change in the folder (a full
// disk that gets room elsewhere, a folder mounted again), so the poll tries
// it again now and then, quietly: such a try shows a box only when it fails
// another way.
struct FailedImport {
  int16_t which = kInputFromModeler;
  // As the failing import left them, before its box opened: whatever arrives
  // while the box is open is new to the next poll.
  PendingInputState state;
  const shared::Text* shownBox = nullptr;  // the failure's box; none for a quiet one
  std::chrono::steady_clock::time_point nextTry;
  std::chrono::milliseconds wait{};  // the last wait before a try, growing
};

// The waits between the tries of an unchanged input: 2 s, twice as long
// after every try that fails, 10 s at the longest.
inline constexpr std::chrono::milliseconds kFirstRetryWait{2000};
inline constexpr std::chrono::milliseconds kLongestRetryWait{10000};

// Whether the poll should import `which` at `now`: yes when no import of it
// failed, or the input or the folder has changed since (the failure is
// forgotten then), or the next try of the unchanged input is due.
bool ImportDue(std::optional<FailedImport>& failed, int16_t which,
               std::chrono::steady_clock::time_point now);

// Imports the input the poll found (`which`, kInputFromModeler or
// kInputReimport; the poll has already released the mesh for it): reads its
// current object, keeps a backup of input from the modeler, makes it the
// working file, makes the base vertices, locks the working files and shows
// the counts. A file that is no model is deleted, and the status bar and the
// view are cleared. A failure after the read releases the mesh again. The
// working file is the model's other copy while a re-import waits: it is
// replaced only once the re-import has been read.
//
// `failed` is the last failure of this input, as ImportDue left it: a
// failure is recorded there, and its box is not shown again when the same
// unchanged input fails the same way; a success clears it.
shared::Status ImportModel(HandoffContext& context, int16_t which, std::optional<FailedImport>& failed);

// Patches the deformed vertices into the working file and copies it to
// "kvxin.lod" for the modeler. The working files are left unlocked: the
// caller locks them again.
shared::Status TransferToModeler(HandoffContext& context);

// Copies the chosen file to "kvxout.tmp", where the next poll imports it.
shared::Status LoadModelFile(HandoffContext& context, const std::string& path);

// Writes a copy of the working file, patched with the deformed vertices, to
// `path`. The working file itself stays as imported.
shared::Status SaveModelFile(HandoffContext& context, const std::string& path);

// Patches the deformed vertices and a new current object into the working
// file and queues it as "Mvout.tmp" for re-import.
shared::Status ReloadWithObject(HandoffContext& context, int16_t objectNumber);

// Copies the backup "Mvbkup.tmp" to "kvxout.tmp" and locks the working files
// again; the copy-failure box and -1 (files left unlocked) when that fails,
// -1 without a box when the temp folder is not known.
shared::Status RestoreBackup(HandoffContext& context);

// The end of the program: unlocks and deletes the working file and the
// backup (when the temp folder is known) and releases the whole model.
void RemoveWorkingFiles(shared::ModelState& model, shared::TempFileLock& lock);

// The status-bar text of the current object: its name (up to the first NUL,
// at most 16 bytes), two blanks, "F:" and the polygon count, a blank, "V:"
// and the vertex count.
std::string CountsText(const shared::ModelState& model);
void ShowCounts(HandoffContext& context);

// The object's name as stored: the bytes up to the first NUL, at most 16.
std::string_view ObjectNameText(const shared::ObjectName& name);

// The path Save writes to: the chosen one when it ends in ".kvx", else the
// chosen one with ".kvx" appended.
std::string SavePathWithExtension(std::string_view chosen);

}  // namespace morvane
