// The web edition's request parsing, answers and the running server.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "resources/brotli_codec.h"
#include "resources/content_type.h"
#include "web/http_request.h"
#include "web/http_server.h"

namespace inkwarden {
namespace {

// The buffer carries the extra bytes "NEXT" after the blank line, so the parser must stop exactly
// at the end of the head. Header names are lowercased, and repeated names are merged in arrival
// order.
TEST(HttpRequestHead, ParsesWhatBrowsersSend) {
  HttpRequest r;
  size_t used = 0;
  const std::string head =
      "GET /assets/a%20b.js?v=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip, br\r\nX-A: 1\r\nx-a: 2\r\n\r\nNEXT";
  ASSERT_EQ(parseHttpRequestHead(head, r, used), ParseStatus::Complete);
  // used counts up to and including "\r\n\r\n" and leaves out the 4 bytes of "NEXT", so a caller
  // can cut the buffer there to reach a pipelined request.
  EXPECT_EQ(used, head.size() - 4);
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/assets/a%20b.js?v=1");
  // target keeps the raw text, while path drops the query and decodes %20 into a space.
  EXPECT_EQ(r.path, "/assets/a b.js");
  EXPECT_EQ(r.headers["accept-encoding"], "gzip, br");
  // "X-A" and "x-a" count as one header, and their values are joined as "1, 2".
  EXPECT_EQ(r.headers["x-a"], "1, 2");
  // HTTP/1.1 with no Connection header stays open; HTTP/1.0, or "Connection: Close" in any letter
  // case, turns keepAlive off.
  EXPECT_TRUE(r.keepAlive);

  ASSERT_EQ(parseHttpRequestHead("GET / HTTP/1.0\r\n\r\n", r, used), ParseStatus::Complete);
  EXPECT_FALSE(r.keepAlive);
  ASSERT_EQ(parseHttpRequestHead("GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", r, used), ParseStatus::Complete);
  EXPECT_FALSE(r.keepAlive);
  // A head with no blank line yet is Incomplete rather than Bad, so the caller goes on reading.
  EXPECT_EQ(parseHttpRequestHead("GET / HTTP/1.1\r\nHost: x", r, used), ParseStatus::Incomplete);
}

// Each text must come back Bad and never Incomplete: an absolute or relative target, a missing or
// unsupported version, a broken or NUL escape, malformed header lines, any body or chunked
// encoding, and a method holding "(".
TEST(HttpRequestHead, RejectsMalformedRequests) {
  const char* bad[] = {
      "GARBAGE\r\n\r\n",
      "GET /\r\n\r\n",
      "GET http://evil/ HTTP/1.1\r\n\r\n",
      "GET ../etc/passwd HTTP/1.1\r\n\r\n",
      "GET / HTTP/2.0\r\n\r\n",
      "GET /%zz HTTP/1.1\r\n\r\n",
      "GET /a%00b HTTP/1.1\r\n\r\n",
      "GET / HTTP/1.1\r\nNoColonHere\r\n\r\n",
      "GET / HTTP/1.1\r\nBad Name: x\r\n\r\n",
      "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello",
      "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
      "G(T / HTTP/1.1\r\n\r\n",
  };
  for (const char* text : bad) {
    HttpRequest r;
    size_t used = 0;
    EXPECT_EQ(parseHttpRequestHead(text, r, used), ParseStatus::Bad) << text;
  }
  HttpRequest r;
  size_t used = 0;
  // 20000 bytes with no line end are refused outright instead of being reported Incomplete.
  EXPECT_EQ(parseHttpRequestHead(std::string(20000, 'a'), r, used), ParseStatus::Bad);
}

// acceptsBrotli matches the token "br" in any letter case with a nonzero q. "brotli" does not
// count, and neither do q=0 or q=0.0.
TEST(HttpRequestHead, AcceptEncodingBrotli) {
  const std::pair<const char*, bool> cases[] = {
      {"br", true},     {"gzip, deflate, br, zstd", true}, {"BR;q=0.5", true}, {"br;q=0", false},
      {"br; q=0.0", false}, {"gzip", false},               {"", false},        {"brotli", false},
  };
  for (const auto& [value, accepted] : cases) EXPECT_EQ(acceptsBrotli(value), accepted) << value;
}

// The fixture builds a two-entry table from quality-5 Brotli streams and parses the serialized
// blob. It keeps blob_ as a member for as long as table_.
class ServedTable : public ::testing::Test {
 protected:
  ServedTable() {
    const std::string page = "<!doctype html><title>t</title>";
    // This string has eight bytes, some of them NUL, so its length has to be given. A C-string
    // constructor would stop at the first NUL.
    const std::string wasm("\0asm\1\0\0\0", 8);
    std::vector<PackedResource> files{
        {"/index.html", "text/html", brotliCompress(page, 5), page.size()},
        {"/te/text_engine.wasm", contentTypeFor(".wasm", wasm), brotliCompress(wasm, 5), wasm.size()},
    };
    blob_ = serializeResourceTable(files);
    table_ = *ResourceTable::parse(blob_);
  }
  std::string blob_;
  ResourceTable table_;
};

TEST_F(ServedTable, AnswersFromTheTable) {
  // "/" resolves to "/index.html". Since the client does not accept Brotli, the body is
  // decompressed and no encoding is named.
  auto r = answerRequest(table_, "GET", "/", false);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.contentType, "text/html");
  EXPECT_EQ(r.body, "<!doctype html><title>t</title>");
  EXPECT_EQ(r.contentEncoding, "");

  // When Brotli is accepted, the stored stream is sent unchanged with encoding "br", so the test
  // decompresses it before comparing.
  r = answerRequest(table_, "GET", "/te/text_engine.wasm", true);
  EXPECT_EQ(r.contentType, "application/wasm");
  EXPECT_EQ(r.contentEncoding, "br");
  EXPECT_EQ(brotliDecompress(r.body), std::string("\0asm\1\0\0\0", 8));

  EXPECT_EQ(answerRequest(table_, "GET", "/missing.js", false).status, 404);
  // A traversal path only misses in the table and gets 404; nothing is looked up outside the
  // table.
  EXPECT_EQ(answerRequest(table_, "GET", "/../../etc/passwd", false).status, 404);
  // Methods other than GET and HEAD get 405. HEAD is answered with headOnly set.
  EXPECT_EQ(answerRequest(table_, "POST", "/", false).status, 405);
  EXPECT_TRUE(answerRequest(table_, "HEAD", "/", false).headOnly);
}

// Sends `request` on a fresh connection and returns everything received.
std::string exchange(std::uint16_t port, const std::string& request) {
  // Sends once, then reads until the server closes the connection. It is only useful for requests
  // that end the connection. A failed connect returns text that cannot match any status line.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "connect failed";
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string out;
  char buffer[4096];
  // The loop ends when recv returns 0 on an orderly close, or -1 on an error.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

TEST_F(ServedTable, ServerAnswersManyClientsAndRejectsBadRequests) {
  WebServerOptions options;
  options.workers = 2;
  WebServer server(table_, options);
  // start() reports failure as a message and success as an empty string. A port of 0 would mean
  // nothing was bound.
  ASSERT_EQ(server.start(), "");
  ASSERT_NE(server.port(), 0);

  // Idle connections hold no worker: with both workers' worth of silent
  // clients connected, real requests are still answered.
  std::vector<int> idle;
  for (int i = 0; i < 4; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server.port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    idle.push_back(fd);
  }

  std::vector<std::thread> clients;
  std::atomic<int> good{0};
  // 32 clients run at once, and each sends "Connection: close" so that exchange can return. good
  // counts the replies that carry both the 200 status line and the page body.
  for (int i = 0; i < 32; ++i) {
    clients.emplace_back([&] {
      const auto reply = exchange(server.port(), "GET /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
      // rfind with a start position of 0 only succeeds at index 0, which makes it a prefix test.
      if (reply.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && reply.find("<title>t</title>") != std::string::npos) ++good;
    });
  }
  for (auto& c : clients) c.join();
  EXPECT_EQ(good, 32);

  // Two pipelined requests on one connection, the second closing it.
  const auto both = exchange(server.port(),
                             "GET /te/text_engine.wasm HTTP/1.1\r\nAccept-Encoding: br\r\n\r\n"
                             "HEAD /nope HTTP/1.1\r\nConnection: close\r\n\r\n");
  // The first request is HTTP/1.1 without close, so the connection stays open for the second.
  // "Connection: close" on the second then ends the recv loop in exchange. Its Accept-Encoding
  // gives the "br" encoding checked next.
  EXPECT_NE(both.find("Content-Type: application/wasm\r\nContent-Length: "), std::string::npos);
  EXPECT_NE(both.find("Content-Encoding: br"), std::string::npos);
  EXPECT_NE(both.find("HTTP/1.1 404 Not Found"), std::string::npos);

  // A head that cannot be parsed still gets a reply, and the reply must begin with the 400 status
  // line.
  EXPECT_EQ(exchange(server.port(), "NONSENSE\r\n\r\n").rfind("HTTP/1.1 400 Bad Request", 0), 0u);
  // The idle sockets are closed before stop() so the server has no open clients left when it shuts
  // down.
  for (int fd : idle) ::close(fd);
  server.stop();
}

}  // namespace
}  // namespace inkwarden
