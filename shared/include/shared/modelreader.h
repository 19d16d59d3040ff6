#pragma once
// Reads the current object of a model file of either variant into the
// deformer's model state.

#include "shared/modelstate.h"
#include "shared/status.h"

namespace platform {
class File;
}

namespace shared {

// Reads the file's current object: its vertices (Fixed16), its triangles with
// object-local indices and the edge flags in the high half-word, and the names
// of all the file's objects. Sets ModelVariant as soon as the magic is known.
// 1 on success, with the file position back at 0; -1 when the file is no model
// or any count, length or index in it is unusable, and then the state is
// empty (its arrays released, counts 0; the HOLD arrays are left alone).
// Expects the state's arrays to be released already.
Status ReadModel(platform::File& file, ModelState& model);

// The "KVX v91" branch of ReadModel, for a file whose magic it has checked.
Status ReadModelV91(platform::File& file, ModelState& model);

}  // namespace shared
