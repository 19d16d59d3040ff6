#pragma once
// Runtime file handles and path operations of the programs, on POSIX.
//
// Every opener in this project takes a non-blocking advisory lock on what it
// opens: shared for the modes Read and ReadWrite, exclusive for
// ReadWriteExclusive. While someone holds a file exclusively, every other
// open of it fails, and so do deleting it, renaming it or onto it and copying
// from or onto it, from this process and from any other that uses this layer.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

bool CopyFileReplace(const std::string& from, const std::string& to);

// Open modes of existing files; the numbers are the runtime's own.
enum OpenMode : int {
  kOpenRead = 0,                 // read; others may read and write
  kOpenReadWrite = 2,            // read and write; others may read and write
  kOpenReadWriteExclusive = 0x12 // read and write; no other opener succeeds
};

enum class SeekFrom { Begin, Current, End };

// How File::Create treats what is already at the path.
struct CreateOptions {
  bool followLinks = true;   // false: a symbolic link at the path is refused
  bool exclusive = false;    // true: hold the new file with no sharing
};

// One open file, unbuffered: every read and write goes straight to the
// descriptor. Move-only; the destructor closes a file still open.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file with one of the OpenMode values; never
  // creates. False when it does not exist, is not a regular file, the mode is
  // unknown, or the lock is refused.
  bool OpenExisting(const std::string& path, int mode);

  // Creates the file or truncates an existing one (after its lock was taken,
  // so a held file is never truncated), for reading and writing.
  bool Create(const std::string& path, CreateOptions options = {});

  // Creates a new file of its own at the path, for reading and writing,
  // shared: whatever has the name goes first (a file, a link, a file with
  // other names elsewhere: those keep their contents), then the file is
  // created exclusively, never through a link. False when the name stays
  // taken (a folder, a file held exclusively, a file made there meanwhile).
  bool CreateNew(const std::string& path);

  // True when `path` itself, not followed if it is a link, names the open
  // file, a regular file with no other name: writing through this handle
  // changes nothing but that file.
  bool IsOnlyNameOf(const std::string& path) const;

  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to `size` bytes, retrying short reads until `size` bytes or the
  // end of the file. Returns the count read, or -1 on an error.
  int64_t Read(void* buffer, size_t size);

  // Writes all `size` bytes, looping over short writes. False on any error or
  // shortfall (a full disk): the caller treats the write as failed.
  bool Write(const void* buffer, size_t size);

  // Moves the position; false on an error (a negative target among them).
  bool Seek(int64_t offset, SeekFrom from = SeekFrom::Begin);
  int64_t Tell() const;      // -1 when not open
  int64_t Size() const;      // -1 when not open
  bool AtEnd() const;        // position at or past the end of the file

  // Closes the file. The handle is not held afterwards, whatever the result;
  // false when the close reported an error or nothing was open.
  bool Close();

 private:
  friend bool CopyFileReplace(const std::string& from, const std::string& to);
  bool Adopt(int fd, int lockOperation);
  int fd_ = -1;
};

// Deletes a file, or a link itself (never what it points to). False when
// nothing is there, it is a folder, or it is a file held exclusively.
bool RemoveFile(const std::string& path);

// Moves `from` to `to`; false when `to` exists or `from` is held exclusively.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Moves `from` over `to` in one atomic step, replacing it; false when either
// is held exclusively. A reader of `to` sees the old file or the new one.
bool RenameReplace(const std::string& from, const std::string& to);

// Copies `from` to `to`, replacing `to`. The copy is written beside `to` under
// another name (".copy-" and six letters or digits) and renamed into place,
// so no reader sees half a file and a failed copy leaves `to` as it was.
// The staging file is held (shared) from the moment it has a name until it
// has the target's. Copying a file onto itself keeps it.
bool CopyFileReplace(const std::string& from, const std::string& to);

// Removes what copies cut short (by a kill, a crash) left in `folder` (""
// is the current folder): regular files of this user named as the copies'
// staging files, that no copy is writing any more. Nothing else is touched,
// and a copy made meanwhile, in this process or another, never fails for it,
// nor does anyone who opens the copy's target. Returns how many went.
int RemoveStaleCopies(const std::string& folder);

// True when a regular file exists at the path (no lock is taken).
bool IsRegularFile(const std::string& path);

}  // namespace platform
