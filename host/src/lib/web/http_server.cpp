/*
 * Serves the resource table over HTTP/1.1 with one poller thread and a pool of workers that share
 * a mutex-guarded work queue. The poller watches the listening socket, a wake pipe and every idle
 * connection, and moves a connection with input to work_. A worker takes it, answers every
 * complete request in its buffer, then hands it back through returned_ or drops it. handBack and
 * stop write to the wake pipe so a poll in progress returns at once. Each Connection owns its
 * descriptor, so destroying one closes it.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "resources/request_resolver.h"
#include "web/http_request.h"

namespace inkwarden {
namespace {

using Clock = std::chrono::steady_clock;

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// Plain-text answers for error statuses, each ending in a newline.
HttpResponse plain(int status, std::string text) {
  HttpResponse r;
  r.status = status;
  r.contentType = "text/plain; charset=utf-8";
  r.body = std::move(text) + "\n";
  return r;
}

// Content-Length is the full body size even for HEAD, whose body serve then leaves unsent. Vary
// and Cache-Control are added only to 200 answers.
std::string responseHead(const HttpResponse& r, bool keepAlive) {
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonPhrase(r.status) + "\r\n";
  head += "Content-Type: " + r.contentType + "\r\n";
  head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  if (!r.contentEncoding.empty()) head += "Content-Encoding: " + r.contentEncoding + "\r\n";
  if (r.status == 200) head += "Vary: Accept-Encoding\r\nCache-Control: no-cache\r\n";
  if (r.status == 405) head += "Allow: GET, HEAD\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return head;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. Partial
    // sends loop over the remainder.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void setTimeouts(int fd, int ms) {
  // Splits milliseconds into seconds and microseconds, so 2500 becomes 2 s and 500000 µs. Once
  // set, a stalled recv or send fails instead of blocking.
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

HttpResponse answerRequest(const ResourceTable& table, std::string_view method, std::string_view path,
                           bool brotliAccepted) {
  const bool head = method == "HEAD";
  // Only GET and HEAD are served. HEAD builds the same response, so its headers match those of a
  // GET.
  if (method != "GET" && !head) return plain(405, "method not allowed");
  const auto key = resolveRequestKey(table, path, MissPolicy::NotFound);
  const ResourceEntry* entry = key ? table.find(*key) : nullptr;
  if (!entry) return plain(404, "not found");

  HttpResponse r;
  r.headOnly = head;
  r.contentType = std::string(entry->contentType);
  // The stored stream is already a complete Brotli body, so a client accepting br gets it as is.
  // Other clients get it decompressed, or a 500 if decompression fails.
  if (brotliAccepted) {
    r.contentEncoding = "br";
    r.body = std::string(entry->compressed);
  } else if (auto bytes = ResourceTable::decompress(*entry)) {
    r.body = std::move(*bytes);
  } else {
    return plain(500, "damaged resource");
  }
  return r;
}

struct WebServer::Connection {
  int fd = -1;
  std::string buffer;  // bytes received but not yet used (pipelined requests)
  Clock::time_point lastActive = Clock::now();
  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

WebServer::WebServer(const ResourceTable& table, WebServerOptions options)
    : table_(table), options_(std::move(options)) {}

WebServer::~WebServer() { stop(); }

std::string WebServer::start() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return std::strerror(errno);
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(options_.port);
  if (::inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1) return "bad address " + options_.address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 128) != 0) {
    return std::string("cannot listen on ") + options_.address + ":" + std::to_string(options_.port) + ": " +
           std::strerror(errno);
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  // With port 0 the system picks a free port, which is read back here.
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return std::strerror(errno);

  poller_ = std::thread([this] { pollLoop(); });
  // At least one worker runs, even when the options ask for zero.
  for (unsigned i = 0; i < std::max(1u, options_.workers); ++i) workers_.emplace_back([this] { workerLoop(); });
  return {};
}

void WebServer::stop() {
  // exchange lets only the first call do the shutdown; the destructor's later call returns at
  // once.
  if (stopping_.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : busy_) ::shutdown(fd, SHUT_RDWR);  // wakes workers blocked on a slow client
  }
  wake();
  workReady_.notify_all();
  if (poller_.joinable()) poller_.join();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
  // Clearing the queues destroys the connections in them and closes their descriptors. The
  // poller's idle connections were destroyed when its thread ended.
  work_.clear();
  returned_.clear();
  for (int* fd : {&listenFd_, &wakePipe_[0], &wakePipe_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void WebServer::wake() {
  if (wakePipe_[1] >= 0) {
    const char byte = 1;
    // The pipe is non-blocking, so on a full pipe the write fails. That is harmless, because the
    // unread bytes already keep the pipe readable.
    [[maybe_unused]] auto n = ::write(wakePipe_[1], &byte, 1);
  }
}

void WebServer::handBack(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A null hand-back means the worker dropped the connection, so only the count changes. A live
    // connection waits in returned_ until the poller takes it.
    if (!connection) {
      --openConnections_;
    } else {
      returned_.push_back(std::move(connection));
    }
  }
  wake();
}

void WebServer::pollLoop() {
  std::vector<std::unique_ptr<Connection>> idle;
  while (!stopping_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& c : returned_) idle.push_back(std::move(c));
      returned_.clear();
    }
    std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    for (const auto& c : idle) fds.push_back({c->fd, POLLIN, 0});
    // The one-second timeout makes idle timeouts get checked about once a second even when no
    // events arrive.
    const int ready = ::poll(fds.data(), fds.size(), 1000);
    if (ready < 0 && errno != EINTR) break;
    if (stopping_) break;

    if (fds[1].revents) {
      char drain[64];
      // Reads until the non-blocking pipe is empty, so old wake bytes don't make every later poll
      // return at once.
      while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
      }
    }
    const auto now = Clock::now();
    std::vector<std::unique_ptr<Connection>> stillIdle, readable;
    for (size_t i = 0; i < idle.size(); ++i) {
      auto& c = idle[i];
      // fds starts with the listening socket and the wake pipe, so idle[i] matches fds[i + 2]. Any
      // event, hang-up or error included, sends a connection to a worker, whose recv then ends it.
      if (fds[i + 2].revents) readable.push_back(std::move(c));
      else if (now - c->lastActive > std::chrono::milliseconds(options_.idleTimeoutMs)) c.reset();
      else stillIdle.push_back(std::move(c));
    }
    // Connections reset for idleness are counted here, and the count is taken off openConnections_
    // under the lock below.
    size_t closed = idle.size() - stillIdle.size() - readable.size();
    idle = std::move(stillIdle);

    if (fds[0].revents & POLLIN) {
      // One connection is accepted per round; any others still pending keep the listening socket
      // readable for the next poll.
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The limit counts connections in every state: idle, queued or being served.
        if (openConnections_ >= options_.maxConnections) {
          ::close(fd);  // too many: the client may retry
        } else {
          ++openConnections_;
          auto c = std::make_unique<Connection>();
          c->fd = fd;
          const int one = 1;
          ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          setTimeouts(fd, options_.ioTimeoutMs);
          idle.push_back(std::move(c));  // a worker takes it once a request arrives
        }
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      openConnections_ -= closed;
      for (auto& c : readable) work_.push_back(std::move(c));
    }
    if (!readable.empty()) workReady_.notify_all();
  }
}

void WebServer::workerLoop() {
  for (;;) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      workReady_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      if (stopping_) return;
      connection = std::move(work_.front());
      work_.pop_front();
      busy_.insert(connection->fd);
    }
    const int fd = connection->fd;
    const bool keep = serve(*connection);
    {
      // Leave the busy set before the descriptor can be closed, so `stop`
      // never shuts down a number that was reused.
      std::lock_guard<std::mutex> lock(mutex_);
      busy_.erase(fd);
    }
    // A connection that answered everything in its buffer goes back to the poller. Any other is
    // destroyed here, which closes it.
    handBack(keep ? std::move(connection) : nullptr);
  }
}

bool WebServer::serve(Connection& connection) {
  Connection* c = &connection;
  // Serve every complete request already buffered; read more only when the
  // buffer holds no complete head. Going back to the poller with an empty
  // buffer lets idle connections wait without a thread.
  for (;;) {
    HttpRequest request;
    size_t consumed = 0;
    auto status = parseHttpRequestHead(c->buffer, request, consumed);
    // The whole head must arrive within the I/O timeout, not just each
    // piece of it: a client trickling bytes cannot hold a worker for long.
    const auto deadline = Clock::now() + std::chrono::milliseconds(options_.ioTimeoutMs);
    while (status == ParseStatus::Incomplete) {
      if (Clock::now() > deadline) return false;
      char chunk[8192];
      const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || stopping_) return false;  // closed, timed out or shutting down
      c->buffer.append(chunk, static_cast<size_t>(n));
      status = parseHttpRequestHead(c->buffer, request, consumed);
    }
    if (status == ParseStatus::Bad) {
      auto bad = plain(400, "bad request");
      // The 400 is sent with Connection: close, and the connection is dropped whatever the send
      // returns.
      sendAll(c->fd, responseHead(bad, false) + bad.body);
      return false;
    }
    c->buffer.erase(0, consumed);
    const auto encoding = request.headers.find("accept-encoding");
    const auto response = answerRequest(table_, request.method, request.path,
                                        encoding != request.headers.end() && acceptsBrotli(encoding->second));
    // Once stopping, answers say close so clients don't reuse a connection that is going away.
    const bool keepAlive = request.keepAlive && !stopping_;
    std::string bytes = responseHead(response, keepAlive);
    if (!response.headOnly) bytes += response.body;
    if (!sendAll(c->fd, bytes) || !keepAlive) return false;
    c->lastActive = Clock::now();
    // A non-empty buffer holds the start of a pipelined request, so the loop goes on with it
    // instead of returning to the poller.
    if (c->buffer.empty()) return true;
  }
}

}  // namespace inkwarden
