#include "platform/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= 100 && name[0] != '.' &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '_' || c == '-' || c == '.';
         });
}

// A folder of ours alone: a real directory (no link), owned by this user,
// with no access for group or others.
bool PrivateFolder(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) ::mkdir(path.c_str(), 0700);
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

std::string PathFor(const std::string& name, const char* suffix) {
  if (!ValidName(name)) return {};
  const std::string folder = InstanceFolder();
  return folder.empty() ? std::string() : folder + "/" + name + suffix;
}

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
}

}  // namespace

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    struct stat info {};
    return ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) ? std::string(runtime)
                                                                  : std::string();
  }
  const std::string folder = "/tmp/modeler-tools-" + std::to_string(::getuid());
  return PrivateFolder(folder) ? folder : std::string();
}

NamedMutex::~NamedMutex() { Release(); }

bool NamedMutex::Exists(const std::string& name) {
  const std::string path = PathFor(name, ".lock");
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return false;  // never created
  // A shared lock is refused exactly while someone holds the exclusive one.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // drops the probe's own lock, if it got one
  return held;
}

bool NamedMutex::Create(const std::string& name, bool* existed) {
  Release();
  if (existed) *existed = false;
  const std::string path = PathFor(name, ".lock");
  if (path.empty()) return false;
  const int fd = OpenLockFile(path);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (existed) *existed = errno == EWOULDBLOCK;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void NamedMutex::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}

SingleInstance::SingleInstance(std::string mutexName, QObject* parent)
    : QObject(parent), name_(std::move(mutexName)) {}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Claim() {
  Release();
  bool existed = false;
  if (mutex_.Create(name_, &existed) || !existed) return true;
  ActivateRunning();
  return false;
}

// Plain POSIX, so that a second start needs no event loop. The connection
// itself is the request: the running instance acts when it accepts it.
bool SingleInstance::ActivateRunning() const {
  const std::string path = PathFor(name_, ".socket");
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // An instance that has taken the mutex listens once its main window
  // exists; until then the socket is missing or one a dead instance left.
  constexpr int kAttempts = 60;
  constexpr useconds_t kPause = 50'000;  // 3 s in all
  for (int attempt = 1;; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reached =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (reached) return true;
    if (attempt == kAttempts || !NamedMutex::Exists(name_)) return false;
    ::usleep(kPause);
  }
}

bool SingleInstance::Create() {
  Release();
  if (!mutex_.Create(name_)) return false;
  Listen();
  return true;
}

void SingleInstance::SetMainWindow(QWidget* window) {
  mainWindow_ = window;
  if (mutex_.IsHeld() && !server_) Listen();
}

void SingleInstance::Listen() {
  // Holding the mutex makes the socket ours: one left by an instance that
  // did not end cleanly is removed first.
  const QString path = QString::fromStdString(PathFor(name_, ".socket"));
  QLocalServer::removeServer(path);
  server_ = new QLocalServer(this);  // in the user's own folder: no one else can connect
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Poked);
  server_->listen(path);  // without it, later starts just find no one to raise
}

void SingleInstance::Release() {
  delete server_;  // closes and removes the socket
  server_ = nullptr;
  mutex_.Release();
}

void SingleInstance::Poked() {
  while (QLocalSocket* client = server_->nextPendingConnection()) {
    client->disconnectFromServer();
    client->deleteLater();
  }
  if (mainWindow_) {
    if (mainWindow_->isMinimized()) mainWindow_->showNormal();
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
  }
  emit Activated();
}

}  // namespace platform
