#pragma once
// The staging-file operations of the generators' merge hand-off and the
// lookup of the modeler's temp folder. Each program keeps one TempFileHandle;
// the operations show nothing and return kSuccess or kFailure.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "shared/status.h"
#include "shared/tempfiles.h"

namespace outline {

using shared::Status;

// The staging file being written, open between CreateTempFile and
// CloseTempFile.
using TempFileHandle = platform::File;

// The modeler's temp folder: the registry value "temp"; a full path is made
// by shared::TempFilePath. kFailure when the key does not open; a missing
// value gives an empty folder (the names then stand relative to the current
// folder) and kSuccess.
Status ReadModelerFolder(std::string& folder);

// Creates the staging file afresh, for reading and writing, shared: whatever
// had the name goes first (a link, another name of a file elsewhere), and the
// new file is never created through a link. A file the handle still held is
// closed first.
Status CreateTempFile(TempFileHandle& handle, const std::string& path);

// Writes all `length` bytes at the current position; any shortfall (a full
// disk) is a failure.
Status WriteTempFile(TempFileHandle& handle, const void* buffer, size_t length);

// The tool library's operations complete the set: CloseTempFile (kFailure
// when the close reports an error or nothing was open), RenameTempFile
// (kFailure when the target exists) and DeleteTempFile (kFailure when the
// file does not exist).
using shared::CloseTempFile;
using shared::DeleteTempFile;
using shared::RenameTempFile;

// Hands a new object to the modeler: finds the temp folder, creates the
// staging file `stagingName` there, builds the model file image, writes and
// closes it, replaces an earlier "kvxin.mrg" with it and deletes
// "kvxout.tmp". The earlier merge file, which the modeler has not taken yet,
// is deleted only just before the rename: a build, write or close that fails
// (or never ends) leaves it to the modeler. A failed step shows its error box (Japanese when
// `languageId` is 1041) and ends the hand-off with kFailure; the staging file
// is closed on every way out, and deleted when its write or close failed. An
// exception from `makeImage` (an allocation failure) closes the staging file
// and goes on to the caller.
Status HandOffNewObject(TempFileHandle& handle, std::string_view stagingName,
                        const std::function<std::vector<uint8_t>()>& makeImage,
                        int16_t languageId);

}  // namespace outline
