/*
 * Compresses and decompresses whole in-memory Brotli streams, using the library's one-shot encoder
 * and its streaming decoder. The decoder's output buffer grows whenever a size hint proves too
 * small.
 */
#include "brotli_codec.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <memory>

namespace inkwarden {

std::string brotliCompress(std::string_view input, int quality) {
  // The library's worst-case bound lets one BrotliEncoderCompress call succeed without retrying,
  // and the buffer is trimmed to the real size afterwards. A failed call yields an empty string.
  std::string out(BrotliEncoderMaxCompressedSize(input.size()), '\0');
  if (out.empty()) out.resize(input.size() + 1024);  // size overflowed: cannot happen for our files
  size_t outSize = out.size();
  const bool ok = BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                                        reinterpret_cast<const uint8_t*>(input.data()), &outSize,
                                        reinterpret_cast<uint8_t*>(out.data()));
  if (!ok) return {};
  out.resize(outSize);
  return out;
}

std::optional<std::string> brotliDecompress(std::string_view stream, std::uint64_t sizeHint) {
  using Decoder = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;
  Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;

  std::string out;
  // Without a hint, four times the input plus 64 is only a first guess: a 100-byte stream starts
  // with 464 bytes of room.
  out.resize(sizeHint > 0 ? sizeHint : stream.size() * 4 + 64);
  size_t availIn = stream.size();
  auto nextIn = reinterpret_cast<const uint8_t*>(stream.data());
  size_t produced = 0;
  for (;;) {
    size_t availOut = out.size() - produced;
    auto nextOut = reinterpret_cast<uint8_t*>(out.data()) + produced;
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &availIn, &nextIn, &availOut, &nextOut, nullptr);
    produced = out.size() - availOut;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (availIn != 0) return std::nullopt;  // trailing garbage after the stream
      out.resize(produced);
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      // Each shortfall doubles the buffer and adds 64, so 464 becomes 992. The decoder keeps its
      // state and resumes writing at `produced`.
      out.resize(out.size() * 2 + 64);
      continue;
    }
    // All input is supplied at once, so a request for more input also ends here as a truncated
    // stream.
    return std::nullopt;  // error, or input ended before the stream did
  }
}

}  // namespace inkwarden
