// Build-time tool: packs the interface's build output into the resource
// blob that is linked into the host executable.
//
//   inkwarden_pack --source DIR --fallback DIR --cache DIR --output FILE
//                  [--quality N] [--jobs N]
//
// DIR --source is used when it holds an "index.html", else --fallback (the
// placeholder start page). Every file becomes one Brotli stream. Streams are
// cached under --cache by the SHA-256 of the file's bytes and the quality,
// so a rebuild only compresses what changed. The output is rewritten only
// when its bytes change, which keeps the link step from re-running.

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resources/brotli_codec.h"
#include "resources/content_type.h"
#include "resources/resource_table.h"

namespace fs = std::filesystem;
using namespace inkwarden;

namespace {

struct Options {
  fs::path source, fallback, cache, output;
  int quality = 11;
  unsigned jobs = 2;
};

bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return static_cast<bool>(in) || in.eof();
}

// Writes through a temporary file and a rename so a crash never leaves a
// half-written cache entry or blob behind.
bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid()) + "-" +
                       std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

std::string sha256Hex(std::string_view bytes) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()),
                                           bytes.size());
  std::string out(hex);
  g_free(hex);
  return out;
}

struct Job {
  fs::path file;
  std::string key;
  PackedResource packed;
  bool fromCache = false;
  std::string error;
};

void packOne(Job& job, const Options& options) {
  std::string bytes;
  if (!readFile(job.file, bytes)) {
    job.error = "cannot read " + job.file.string();
    return;
  }
  job.packed.key = job.key;
  job.packed.originalSize = bytes.size();
  job.packed.contentType = contentTypeFor(job.key, std::string_view(bytes).substr(0, 64));

  const fs::path cached = options.cache / (sha256Hex(bytes) + "-q" + std::to_string(options.quality) + ".br");
  if (readFile(cached, job.packed.compressed) && !job.packed.compressed.empty()) {
    job.fromCache = true;
    return;
  }
  job.packed.compressed = brotliCompress(bytes, options.quality);
  if (job.packed.compressed.empty()) {
    job.error = "compression failed for " + job.file.string();
    return;
  }
  writeFileAtomically(cached, job.packed.compressed);  // a failed cache write only costs time later
}

bool parseArgs(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--source") options.source = value;
    else if (name == "--fallback") options.fallback = value;
    else if (name == "--cache") options.cache = value;
    else if (name == "--output") options.output = value;
    else if (name == "--quality") options.quality = std::stoi(value);
    else if (name == "--jobs") options.jobs = static_cast<unsigned>(std::max(1, std::stoi(value)));
    else return false;
  }
  return !options.source.empty() && !options.fallback.empty() && !options.cache.empty() && !options.output.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc % 2 == 0 || !parseArgs(argc, argv, options)) {
    std::cerr << "usage: inkwarden_pack --source DIR --fallback DIR --cache DIR --output FILE "
                 "[--quality N] [--jobs N]\n";
    return 2;
  }
  const fs::path root = fs::is_regular_file(options.source / "index.html") ? options.source : options.fallback;
  std::error_code ec;
  fs::create_directories(options.cache, ec);

  std::vector<Job> jobs;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    Job job;
    job.file = it->path();
    job.key = "/" + fs::relative(it->path(), root).generic_string();
    jobs.push_back(std::move(job));
  }
  if (ec) {
    std::cerr << "inkwarden_pack: cannot list " << root << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.key < b.key; });

  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < options.jobs; ++w) {
    workers.emplace_back([&] {
      for (size_t i = next++; i < jobs.size(); i = next++) packOne(jobs[i], options);
    });
  }
  for (auto& worker : workers) worker.join();

  std::vector<PackedResource> packed;
  std::uint64_t original = 0, compressed = 0;
  size_t fresh = 0;
  for (auto& job : jobs) {
    if (!job.error.empty()) {
      std::cerr << "inkwarden_pack: " << job.error << "\n";
      return 1;
    }
    original += job.packed.originalSize;
    compressed += job.packed.compressed.size();
    fresh += job.fromCache ? 0 : 1;
    packed.push_back(std::move(job.packed));
  }
  const std::string blob = serializeResourceTable(std::move(packed));

  std::string previous;
  const bool unchanged = readFile(options.output, previous) && previous == blob;
  if (!unchanged && !writeFileAtomically(options.output, blob)) {
    std::cerr << "inkwarden_pack: cannot write " << options.output << "\n";
    return 1;
  }
  std::printf("inkwarden_pack: %zu files from %s, %.1f MB -> %.1f MB (%zu compressed now, %zu cached)%s\n",
              jobs.size(), root.string().c_str(), original / 1e6, compressed / 1e6, fresh, jobs.size() - fresh,
              unchanged ? ", table unchanged" : "");
  return 0;
}
