#include "log_file_linux.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>

#include "unique_fd.h"

namespace pirkamero::linux {
namespace {

bool IsUtf8(const std::string& codeset) {
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// A line cut short by a failed write (a full disk takes the part that fits
// in the file's last block) would glue the next line onto its remains.
// Takes the part back while nothing has been appended after it.
void TakeBackPartialLine(int fd, std::size_t written) {
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat st = {};
  if (end < static_cast<off_t>(written) || ::fstat(fd, &st) != 0 || st.st_size != end) return;
  // When this fails too, the write failure is reported all the same.
  if (::ftruncate(fd, end - static_cast<off_t>(written)) != 0) return;
}

}  // namespace

std::string ToCharset(std::string_view utf8, const std::string& codeset) {
  if (codeset.empty() || IsUtf8(codeset)) return std::string(utf8);
  Iconv cd((codeset + "//TRANSLIT").c_str(), "UTF-8");
  if (!cd.ok()) return std::string(utf8);  // an unknown set: keep the bytes as they are

  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a character the set cannot take, even transliterated.
    out += '?';
    const std::size_t skip = std::min(SequenceLength(static_cast<unsigned char>(*in)), inLeft);
    in += skip;
    inLeft -= skip;
  }
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);  // a stateful set's reset sequence
  out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  return out;
}

int WindowsStyleCode(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
      return 112;  // ERROR_DISK_FULL
    case EACCES:
    case EPERM:
    case EROFS:
      return 5;  // ERROR_ACCESS_DENIED
    case ENOENT:
      return 2;  // ERROR_FILE_NOT_FOUND
    case EMFILE:
    case ENFILE:
      return 4;  // ERROR_TOO_MANY_OPEN_FILES
    case EBADF:
      return 6;  // ERROR_INVALID_HANDLE
    case EFBIG:
      return 223;  // ERROR_FILE_TOO_LARGE
    case ENOMEM:
      return 8;  // ERROR_NOT_ENOUGH_MEMORY
    default:
      return 29;  // ERROR_WRITE_FAULT, for EIO and the rest
  }
}

LogFileLinux::LogFileLinux(std::string path, std::string codeset)
    : path_(std::move(path)), codeset_(std::move(codeset)) {
  if (codeset_.empty()) codeset_ = nl_langinfo(CODESET);
}

AppendOutcome LogFileLinux::AppendLine(std::string_view line) {
  // Non-blocking: a FIFO of that name without a reader would otherwise hold
  // the tick, and the whole program with it, until one comes. Regular files
  // ignore the flag.
  UniqueFd fd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
  if (!fd) return AppendOutcome::OpenFailed();
  struct stat st = {};
  if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return AppendOutcome::OpenFailed();

  std::string bytes = ToCharset(line, codeset_);
  bytes += '\n';
  // One write normally takes the whole line; when the system takes only a
  // part, the rest goes after it, and a failure on the way is reported.
  std::size_t done = 0;
  int writeError = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeError = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (writeError != 0 && done > 0) TakeBackPartialLine(fd.get(), done);
  const int closeResult = fd.Close();
  const int closeError = closeResult != 0 ? errno : 0;
  if (writeError != 0) return AppendOutcome::WriteFailed(WindowsStyleCode(writeError));
  if (closeResult != 0) return AppendOutcome::WriteFailed(WindowsStyleCode(closeError));
  return AppendOutcome::Ok();
}

}  // namespace pirkamero::linux
