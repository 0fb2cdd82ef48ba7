#pragma once
// The web edition: the embedded interface served on 127.0.0.1.

#include <cstdint>

namespace inkwarden {

// Serves the embedded files on 127.0.0.1:`port` (0: any free port), prints
// the address, and runs until SIGINT or SIGTERM. Returns the exit code.
int runWebEdition(std::uint16_t port);

}  // namespace inkwarden
