#pragma once
// Error texts of failed system calls.

#include <string>

namespace inkwarden {

// The system's description of `errnum` followed by " (os error N)", the form
// every file error of the host's commands takes.
std::string osErrorText(int errnum);

}  // namespace inkwarden
