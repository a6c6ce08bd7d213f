#include "autostart_store_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "unique_fd.h"

namespace pirkamero::linux {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st = {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether this process may create and remove entries in `path`.
bool MayWriteIn(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates `path` and its missing parents, each 0700 as the XDG base
// directories ask for.
bool MakeFolders(const std::string& path) {
  if (IsDirectory(path)) return true;
  if (path.empty() || path == "/") return false;
  if (!MakeFolders(Parent(path))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(path));
}

// A folder that does not exist yet can be made when its nearest existing
// ancestor lets us.
bool CanCreateIn(const std::string& folder) {
  std::string path = folder;
  while (!IsDirectory(path)) {
    if (path == "/" || path == ".") return false;
    struct stat st = {};
    if (::lstat(path.c_str(), &st) == 0) return false;  // something else is in the way
    path = Parent(path);
  }
  return MayWriteIn(path);
}

// An autostart entry is a few hundred bytes; one larger than this is not
// read into memory.
constexpr std::size_t kEntryCap = 64 * 1024;

// The whole file, unless it passes the cap.
bool ReadAll(int fd, std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (out.size() + static_cast<std::size_t>(n) > kEntryCap) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Opens the entry for reading without blocking: a FIFO of that name would
// otherwise hold the start until a writer came. Only a regular file is
// taken; `st` receives what it is.
UniqueFd OpenEntry(const std::string& path, struct stat& st) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return fd;
  if (::fstat(fd.get(), &st) != 0) return UniqueFd();
  return fd;
}

// Where a write lands: a symbolic link's target (dotfile managers keep the
// entry elsewhere and link it in), followed to its end, else the path.
std::string WriteTarget(const std::string& path) {
  struct stat st = {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;  // a dangling link is replaced
  std::string target(resolved);
  std::free(resolved);
  return target;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The whole of `path` and its mode when it is a regular file that can be read.
bool ReadRegularFile(const std::string& path, std::string& out, mode_t& mode) {
  struct stat st = {};
  const UniqueFd fd = OpenEntry(path, st);
  if (!fd || !S_ISREG(st.st_mode) || !ReadAll(fd.get(), out)) return false;
  mode = st.st_mode & 07777;
  return true;
}

class EntryKey : public AutostartKey {
 public:
  EntryKey(std::string folder, std::string path, bool writable)
      : folder_(std::move(folder)), path_(std::move(path)), writable_(writable) {}

  StoredValue Read() override {
    StoredValue value;
    struct stat st = {};
    const UniqueFd fd = OpenEntry(path_, st);
    if (!fd) {
      // Absent; or there but unreadable, which cannot count as registered.
      if (errno == ENOENT || errno == ENOTDIR) return value;
      value.exists = true;
      value.dataBytes = 1;
      value.isString = true;
      value.dataRead = false;
      return value;
    }
    // A FIFO, a device or a folder of that name is no entry.
    if (!S_ISREG(st.st_mode)) return value;
    value.exists = true;
    value.isString = true;
    std::string content;
    value.dataRead = ReadAll(fd.get(), content);
    value.dataBytes = content.size();
    if (value.dataRead) value.text = DesktopEntryCommand(content);
    return value;
  }

  // An entry that is there keeps what the user or a desktop's settings put
  // in it, and its mode; only our own keys change. Written whole or not at
  // all: a temporary file beside the entry, renamed over it. A linked entry
  // is written where the link points, so the link stays a link.
  bool Write(std::string_view fresh) override {
    if (!writable_) return false;
    std::string data(fresh);
    mode_t mode = 0644;
    if (std::string held; ReadRegularFile(path_, held, mode)) {
      data = MergedDesktopEntry(held, fresh);
      if (data == held) return true;  // nothing to renew: the file stays untouched
    }
    if (!MakeFolders(folder_)) return false;
    const std::string target = WriteTarget(path_);
    std::string temp = target + ".XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd) return false;
    bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    ok = fd.Close() == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
    return true;
  }

  DeleteResult Delete() override {
    if (!writable_) return DeleteResult::Failed;
    if (::unlink(path_.c_str()) == 0) return DeleteResult::Deleted;
    return errno == ENOENT ? DeleteResult::Absent : DeleteResult::Failed;
  }

 private:
  std::string folder_;
  std::string path_;
  bool writable_;
};

}  // namespace

std::string AutostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/autostart";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/autostart";
  return {};
}

AutostartStoreLinux::AutostartStoreLinux(std::string folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

std::unique_ptr<AutostartKey> AutostartStoreLinux::Open(Access access) {
  if (folder_.empty()) return nullptr;
  const bool writable = IsDirectory(folder_) ? MayWriteIn(folder_) : CanCreateIn(folder_);
  if (access == Access::ReadWrite && !writable) return nullptr;
  return std::make_unique<EntryKey>(folder_, folder_ + "/" + fileName_, writable);
}

}  // namespace pirkamero::linux
