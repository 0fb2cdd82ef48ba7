// The WebAssembly face of the engine. JavaScript (post.js) hands every call
// to WasmTextEngineCore::call as a method number and an argument vector in
// the module's memory: strings as (pointer, byte length) pairs of UTF-8 that
// the caller encoded natively, integers and booleans as 32-bit words. The
// result stays in the core until JavaScript has decoded it.
//
// Doing the string conversion in JavaScript with TextEncoder/TextDecoder
// keeps large documents cheap to pass, and lets the caller refuse a string
// it cannot allocate instead of writing through a null pointer. Every
// exception, std::bad_alloc included, ends the call here and is reported as
// an error text, so a failed call leaves the module usable.
#include <emscripten/bind.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "wasm_text_engine.h"

namespace text_engine {
namespace {

/// Method numbers, in the engine's registration order (post.js mirrors it).
enum class Method : int {
  Diff, Merge3, IndexDocument, RemoveDocument, ClearIndex, Search, Analyze, Similarity, ExtractTags, FindInText,
  NormalizePath, ParentPath, BasenamePath, PathBasename, CompareVersions, IsHiddenCrossSearchFile,
  CollectFolderPaths, ReplaceAllText, SlashPalette, SlashPaletteSettings,
};

/// Reads the argument words one after the other.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::uintptr_t argv) : words_(reinterpret_cast<const std::uint32_t*>(argv)) {}

  std::string_view text() {
    const auto* data = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(words_[0]));
    const std::uint32_t size = words_[1];
    words_ += 2;
    return size ? std::string_view(data, size) : std::string_view{};
  }
  std::int32_t integer() { return static_cast<std::int32_t>(*words_++); }
  bool flag() { return *words_++ != 0; }

 private:
  const std::uint32_t* words_;
};

class WasmTextEngineCore {
 public:
  bool call(int method, std::uintptr_t argv) {
    std::string().swap(result_);
    error_.clear();
    try {
      result_ = dispatch(static_cast<Method>(method), ArgumentReader(argv));
      return true;
    } catch (const std::bad_alloc&) {
      error_ = "out of memory";
    } catch (const std::length_error&) {
      // A container asked for more than the address space can hold.
      error_ = "out of memory";
    } catch (const std::exception& e) {
      error_ = e.what();
    } catch (...) {
      error_ = "unknown engine error";
    }
    std::string().swap(result_);
    return false;
  }

  std::uintptr_t resultData() const { return reinterpret_cast<std::uintptr_t>(result_.data()); }
  std::uint32_t resultSize() const { return static_cast<std::uint32_t>(result_.size()); }
  /// Frees the last result once JavaScript has decoded it.
  void release() { std::string().swap(result_); }
  std::string error() const { return error_; }

 private:
  std::string dispatch(Method method, ArgumentReader args) {
    switch (method) {
      case Method::Diff: {
        const auto a = args.text();
        return engine_.diff(a, args.text());
      }
      case Method::Merge3: {
        const auto base = args.text();
        const auto local = args.text();
        const auto remote = args.text();
        return engine_.merge3(base, local, remote, args.text());
      }
      case Method::IndexDocument: {
        const auto id = args.text();
        engine_.indexDocument(id, args.text());
        return {};
      }
      case Method::RemoveDocument:
        engine_.removeDocument(args.text());
        return {};
      case Method::ClearIndex:
        engine_.clearIndex();
        return {};
      case Method::Search: {
        const auto query = args.text();
        const auto limit = args.integer();
        const bool caseSensitive = args.flag();
        return engine_.search(query, limit, caseSensitive, args.flag());
      }
      case Method::Analyze:
        return engine_.analyze(args.text());
      case Method::Similarity: {
        const auto a = args.text();
        return engine_.similarity(a, args.text());
      }
      case Method::ExtractTags:
        return engine_.extractTags(args.text());
      case Method::FindInText: {
        const auto text = args.text();
        const auto query = args.text();
        return engine_.findInText(text, query, args.flag());
      }
      case Method::NormalizePath:
        return engine_.normalizePath(args.text());
      case Method::ParentPath:
        return engine_.parentPath(args.text());
      case Method::BasenamePath:
        return engine_.basenamePath(args.text());
      case Method::PathBasename:
        return engine_.pathBasename(args.text());
      case Method::CompareVersions: {
        const auto a = args.text();
        return engine_.compareVersions(a, args.text());
      }
      case Method::IsHiddenCrossSearchFile:
        return engine_.isHiddenCrossSearchFile(args.text());
      case Method::CollectFolderPaths:
        return engine_.collectFolderPaths(args.text());
      case Method::ReplaceAllText: {
        const auto text = args.text();
        const auto query = args.text();
        const auto replacement = args.text();
        return engine_.replaceAllText(text, query, replacement, args.flag());
      }
      case Method::SlashPalette: {
        const auto query = args.text();
        const auto language = args.text();
        const auto limit = args.integer();
        return engine_.slashPalette(query, language, limit, args.flag());
      }
      case Method::SlashPaletteSettings:
        return engine_.slashPaletteSettings(args.text());
    }
    throw std::invalid_argument("unknown engine method");
  }

  WasmTextEngine engine_;
  std::string result_;
  std::string error_;
};

}  // namespace
}  // namespace text_engine

EMSCRIPTEN_BINDINGS(text_engine_module) {
  using text_engine::WasmTextEngineCore;
  emscripten::class_<WasmTextEngineCore>("WasmTextEngineCore")
      .constructor<>()
      .function("call", &WasmTextEngineCore::call)
      .function("resultData", &WasmTextEngineCore::resultData)
      .function("resultSize", &WasmTextEngineCore::resultSize)
      .function("release", &WasmTextEngineCore::release)
      .function("error", &WasmTextEngineCore::error);
}
