#pragma once
// Kubbel's hand-off: the box goes to the modeler as the new object
// "kvxin.mrg" in its temp folder, written first as the staging file
// "Addbox.tmp" in the "KVX v91" layout.

#include <string>

#include "kubbel/boxmesh.h"
#include "platform/file.h"
#include "shared/status.h"
#include "shared/tempfiles.h"

namespace kubbel {

inline constexpr const char* kStagingFile = "Addbox.tmp";

// The modeler's temp folder (the value "temp"; a missing value gives "").
// -1 when the registry key does not open.
shared::Status ReadModelerFolder(std::string& folder);

// Creates the staging file afresh, open for reading and writing: whatever had
// the name goes first, and the file is never created through a link. On
// failure `handle` holds no file.
using shared::CreateTempFile;

using shared::CloseTempFile;

// Moves `from` onto `to` in one step that replaces an existing `to`; when the
// move fails, both files stay as they were.
shared::Status RenameTempFile(const std::string& from, const std::string& to);

// Closes the staging file and renames it to "kvxin.mrg" in its folder; 1 only
// when both succeed. A staging file whose close failed is deleted: what was
// written may not have reached it.
shared::Status CloseAndRenameTempFile(const std::string& stagingPath, platform::File& handle);

// Looks up the temp folder and creates "Addbox.tmp" in it; the path and the
// open file come back.
shared::Status CreateStagingFile(std::string& stagingPath, platform::File& handle);

// Writes the whole one-object "KVX v91" file of the mesh, named "Kubbel", at
// the handle's position in a few large writes (pieces of up to 1 MiB); -1 at
// the first piece that is not written in full (what was written stays).
shared::Status WriteModelFile(const BoxMesh& mesh, platform::File& handle);

// Hands the box of these parameters to the modeler: builds it, writes
// "Addbox.tmp", renames it to "kvxin.mrg" and beeps. A failed step shows its
// box (in Japanese on every system) and ends the hand-off; a staging file not
// written whole is deleted. "kvxout.tmp" is never touched.
void TransferData(const BoxParameters& params);

}  // namespace kubbel
