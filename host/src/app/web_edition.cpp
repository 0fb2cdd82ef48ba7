#include "web_edition.h"

#include <csignal>
#include <cstdio>

#include "resources/embedded_resources.h"
#include "web/http_server.h"

namespace inkwarden {

int runWebEdition(std::uint16_t port) {
  // Block the stop signals in every thread (the server's threads inherit the
  // mask) and wait for them here.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  WebServerOptions options;
  options.port = port;
  WebServer server(embeddedResources(), options);
  if (auto error = server.start(); !error.empty()) {
    std::fprintf(stderr, "inkwarden: %s\n", error.c_str());
    return 1;
  }
  std::printf("Inkwarden web edition: http://127.0.0.1:%u/\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  return 0;
}

}  // namespace inkwarden
