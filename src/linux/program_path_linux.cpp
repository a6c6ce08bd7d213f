/*
 * Reads the link the kernel keeps to the running executable.
 */
#include "program_path_linux.h"

#include <unistd.h>

namespace pirkamero::linux {

std::string ProgramPath() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // A full buffer may hold a cut path, so it counts as failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

}  // namespace pirkamero::linux
