/*
 * Turns a path's stat result into a PathStamp holding device, inode, size, mode, owner, group and
 * the modification and status-change times. A failed stat returns the value-initialised stamp.
 */
#include "platform/filestamp.h"

#include <sys/stat.h>

namespace platform {

namespace {
// Whole seconds become nanoseconds before adding the remainder: 2 s and 5 ns give 2000000005.
int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }
}  // namespace

PathStamp StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          static_cast<uint32_t>(st.st_mode),
          static_cast<uint32_t>(st.st_uid),
          static_cast<uint32_t>(st.st_gid),
          Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

}  // namespace platform
