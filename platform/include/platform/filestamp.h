#pragma once
// What tells one state of a file or folder from a later one: which file it
// is, its size, its owner and rights, and when its content and its status
// last changed. A program
// that gave up on a file compares stamps to see whether trying again could
// end otherwise.

#include <cstdint>
#include <string>

namespace platform {

struct PathStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  uint32_t mode = 0;  // type and rights
  uint32_t owner = 0;
  uint32_t group = 0;
  int64_t modifiedNs = 0;  // content (for a folder: its entries)
  int64_t changedNs = 0;   // status: permissions, owner, links, content
  friend bool operator==(const PathStamp&, const PathStamp&) = default;
};

// The stamp of what is at `path`, links followed; all zero, `exists` false,
// when nothing is there. Equal stamps mean no change that the file system's
// clock resolves.
PathStamp StampOf(const std::string& path);

}  // namespace platform
