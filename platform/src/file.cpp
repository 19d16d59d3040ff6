#include "platform/file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// A copy is written beside its target as ".copy-" and six letters or digits
// (mkostemp's), then renamed into place.
constexpr char kCopyPrefix[] = ".copy-";
constexpr size_t kCopyPrefixLength = sizeof kCopyPrefix - 1;
constexpr size_t kCopyUniqueLength = 6;

bool IsCopyStagingName(const char* name) {
  if (std::strncmp(name, kCopyPrefix, kCopyPrefixLength) != 0) return false;
  const char* unique = name + kCopyPrefixLength;
  if (std::strlen(unique) != kCopyUniqueLength) return false;
  for (const char* c = unique; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  return true;
}

// Opens without blocking on a FIFO or device and without becoming a
// controlling terminal; the caller decides whether what it opened is usable.
int OpenDescriptor(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsRegularDescriptor(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool ClearNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// True unless someone holds the file at `path` exclusively. A missing file is
// not held. The probe takes a shared lock for a moment and drops it.
bool NotHeldExclusively(const std::string& path) {
  int fd = OpenDescriptor(path, O_RDONLY);
  if (fd < 0) return errno == ENOENT;
  bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// Copies and the clean-up of what they leave meet in the target's folder,
// whose lock orders them. A copy holds the folder shared twice: from before
// its staging file has a name until it holds that file, and from before the
// file takes the target's name until the copy lets it go. The clean-up holds
// the folder exclusively while it looks. So the clean-up never finds a copy's
// file in the moment before its lock, never holds one when a copy takes its
// lock, and never has one open that becomes the target under its hands, where
// its look would turn away whoever opens the target. The lock goes when the
// folder's descriptor is closed.
bool HoldFolder(int folder, int operation) {
  if (folder < 0) return false;
  int result;
  do {
    result = ::flock(folder, operation);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

int OpenFolder(const std::string& folder) {
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool File::Adopt(int fd, int lockOperation) {
  if (!IsRegularDescriptor(fd) || ::flock(fd, lockOperation | LOCK_NB) != 0 ||
      !ClearNonBlocking(fd)) {
    ::close(fd);
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

bool File::OpenExisting(const std::string& path, int mode) {
  int flags;
  int lock;
  switch (mode) {
    case kOpenRead: flags = O_RDONLY; lock = LOCK_SH; break;
    case kOpenReadWrite: flags = O_RDWR; lock = LOCK_SH; break;
    case kOpenReadWriteExclusive: flags = O_RDWR; lock = LOCK_EX; break;
    default: return false;
  }
  int fd = OpenDescriptor(path, flags);
  if (fd < 0) return false;
  return Adopt(fd, lock);
}

bool File::Create(const std::string& path, CreateOptions options) {
  int fd = OpenDescriptor(path, O_RDWR | O_CREAT | (options.followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return false;
  if (!Adopt(fd, options.exclusive ? LOCK_EX : LOCK_SH)) return false;
  if (::ftruncate(fd_, 0) != 0) {
    Close();
    return false;
  }
  return true;
}

bool File::CreateNew(const std::string& path) {
  RemoveFile(path);  // nothing there is normal; what stays makes the create fail
  int fd = OpenDescriptor(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
  return fd >= 0 && Adopt(fd, LOCK_SH);
}

bool File::IsOnlyNameOf(const std::string& path) const {
  struct stat opened, named;
  return fd_ >= 0 && ::fstat(fd_, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         S_ISREG(named.st_mode) && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino && named.st_nlink == 1;
}

int64_t File::Read(void* buffer, size_t size) {
  if (fd_ < 0) return -1;
  auto* bytes = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd_, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool File::Write(const void* buffer, size_t size) {
  if (fd_ < 0) return false;
  auto* bytes = static_cast<const unsigned char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool File::Seek(int64_t offset, SeekFrom from) {
  if (fd_ < 0) return false;
  int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  return ::lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

int64_t File::Tell() const {
  if (fd_ < 0) return -1;
  return ::lseek(fd_, 0, SEEK_CUR);
}

int64_t File::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::AtEnd() const {
  int64_t position = Tell();
  int64_t size = Size();
  return position < 0 || size < 0 || position >= size;
}

bool File::Close() {
  if (fd_ < 0) return false;
  int fd = std::exchange(fd_, -1);
  // close(2) releases the descriptor even when it reports EINTR: never retry.
  return ::close(fd) == 0;
}

bool RemoveFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // Only a regular file is ever held; a link is a name of its own.
  if (S_ISREG(st.st_mode) && !NotHeldExclusively(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (!Exists(from) || !NotHeldExclusively(from)) return false;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // The file system cannot rename without replacing: link, then unlink.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  if (!Exists(from) || !NotHeldExclusively(from) || !NotHeldExclusively(to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFileReplace(const std::string& from, const std::string& to) {
  File source;
  if (!source.OpenExisting(from, kOpenRead)) return false;
  if (!NotHeldExclusively(to)) return false;

  const std::string folder = FolderOf(to);
  std::string staging = folder + "/" + kCopyPrefix + std::string(kCopyUniqueLength, 'X');
  std::vector<char> name(staging.begin(), staging.end());
  name.push_back('\0');
  const Descriptor folderFd(OpenFolder(folder));
  File target;
  HoldFolder(folderFd.get(), LOCK_SH);
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  const bool held = fd >= 0 && target.Adopt(fd, LOCK_SH);
  if (fd >= 0 && !held) ::unlink(name.data());
  HoldFolder(folderFd.get(), LOCK_UN);
  if (!held) return false;

  bool ok = true;
  std::vector<unsigned char> block(1 << 20);
  for (;;) {
    int64_t n = source.Read(block.data(), block.size());
    if (n < 0) { ok = false; break; }
    if (n == 0) break;
    if (!target.Write(block.data(), static_cast<size_t>(n))) { ok = false; break; }
  }
  struct stat st;
  if (ok && ::stat(from.c_str(), &st) == 0) ::fchmod(target.fd_, st.st_mode & 0777);
  // The staging file stays held until it has the target's name: a second
  // descriptor of the same open file keeps the lock while the first is
  // closed, which reports the errors of a delayed write.
  const int keep = ::fcntl(target.fd_, F_DUPFD_CLOEXEC, 0);
  ok = keep >= 0 && ok;
  ok = target.Close() && ok;
  source.Close();
  HoldFolder(folderFd.get(), LOCK_SH);
  ok = ok && ::rename(name.data(), to.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  if (keep >= 0) ::close(keep);
  return ok;
}

int RemoveStaleCopies(const std::string& folder) {
  const int folderFd = OpenFolder(folder);
  if (folderFd < 0) return 0;
  DIR* entries = ::fdopendir(folderFd);
  if (!entries) {
    ::close(folderFd);
    return 0;
  }
  if (!HoldFolder(folderFd, LOCK_EX)) {
    ::closedir(entries);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsCopyStagingName(entry->d_name)) continue;
    const int fd = ::openat(folderFd, entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // A copy being written holds its file with a shared lock, so the
    // exclusive one is refused; the name must still be the file locked.
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
        ::unlinkat(folderFd, entry->d_name, 0) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(entries);  // closes folderFd too
  return removed;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
