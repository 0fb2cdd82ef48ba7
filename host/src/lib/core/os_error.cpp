#include "os_error.h"

#include <cstring>

namespace inkwarden {

std::string osErrorText(int errnum) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling `buffer`.
  const char* text = strerror_r(errnum, buffer, sizeof buffer);
  return std::string(text) + " (os error " + std::to_string(errnum) + ")";
}

}  // namespace inkwarden
