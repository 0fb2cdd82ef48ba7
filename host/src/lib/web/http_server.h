#pragma once
// The web edition: the embedded interface served over HTTP on loopback.
//
// One poller thread accepts connections and watches idle keep-alive
// connections; a small pool of workers reads each request, answers it and
// hands the connection back. Idle connections therefore cost no thread, and
// a slow client ties up one worker for at most the read timeout.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "resources/resource_table.h"

namespace inkwarden {

// Settings of the web edition's server.
struct WebServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port
  unsigned workers = 4;
  int idleTimeoutMs = 15000;     // an idle keep-alive connection is closed after this
  int ioTimeoutMs = 10000;       // reading one request head or writing one response
  size_t maxConnections = 256;   // beyond this, new connections are refused
};

// The answer to one request.
struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string contentEncoding;  // "br" or empty
  std::string body;
  bool headOnly = false;
};

// Builds the answer for `method` and `path` (percent-decoded) from `table`:
// GET and HEAD only (else 405), the resolution rules of the app's origin,
// 404 for paths that match nothing, Brotli bytes as they are stored when
// `brotliAccepted`, else decompressed.
HttpResponse answerRequest(const ResourceTable& table, std::string_view method, std::string_view path,
                           bool brotliAccepted);

// Serves a resource table until stopped.
class WebServer {
 public:
  WebServer(const ResourceTable& table, WebServerOptions options);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds, listens and starts the threads. Returns "" or the error text.
  std::string start();
  // The bound port (after `start`).
  std::uint16_t port() const { return port_; }
  // Stops accepting, closes every connection and joins the threads.
  void stop();

 private:
  struct Connection;
  void pollLoop();
  void workerLoop();
  // Answers the requests of one readable connection; true to keep it open.
  bool serve(Connection& connection);
  void handBack(std::unique_ptr<Connection> connection);
  void wake();

  const ResourceTable& table_;
  WebServerOptions options_;
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};

  std::mutex mutex_;
  std::condition_variable workReady_;
  std::deque<std::unique_ptr<Connection>> work_;      // readable connections for the workers
  std::deque<std::unique_ptr<Connection>> returned_;  // kept-alive connections back to the poller
  size_t openConnections_ = 0;
  std::set<int> busy_;  // descriptors a worker is serving

  std::thread poller_;
  std::vector<std::thread> workers_;
};

}  // namespace inkwarden
