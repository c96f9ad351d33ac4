// Gathers small writes into large ones on their way to a sink.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "writers/art_sink.h"

namespace tilemo {

/// A buffer of a few hundred KiB in front of a sink: art lines are made of many short pieces,
/// and a sink that writes to a file or pipe should see few large writes.
class SinkWriter {
 public:
  static constexpr std::size_t kBufferSize = 256 * 1024;

  explicit SinkWriter(ArtSink& sink) : sink_(sink) {}
  ~SinkWriter() = default;  // Flush explicitly: a sink that fails must be able to throw
  SinkWriter(const SinkWriter&) = delete;
  SinkWriter& operator=(const SinkWriter&) = delete;

  void Append(const char* bytes, std::size_t size) {
    if (size > kBufferSize - used_) {
      Flush();
      if (size > kBufferSize) {
        sink_.Write(std::string_view(bytes, size));
        return;
      }
    }
    // Left uninitialised (make_unique would zero it): only the pages written are touched, so
    // a short art costs no more than its own bytes.
    if (!buffer_) buffer_.reset(new char[kBufferSize]);
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
  }
  void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }

  /// Appends `size` bytes that make(destination) writes, straight into the buffer: for writers
  /// that put many short pieces together, which would cost more one Append at a time.
  template <class Make>
  void AppendMade(std::size_t size, Make&& make) {
    if (size > kBufferSize - used_) Flush();
    if (size > kBufferSize) {
      std::unique_ptr<char[]> made(new char[size]);
      make(made.get());
      sink_.Write(std::string_view(made.get(), size));
      return;
    }
    if (!buffer_) buffer_.reset(new char[kBufferSize]);
    make(buffer_.get() + used_);
    used_ += size;
  }

  /// Hands everything buffered to the sink.
  void Flush() {
    if (used_ == 0) return;
    const std::size_t size = used_;
    used_ = 0;
    sink_.Write(std::string_view(buffer_.get(), size));
  }

 private:
  ArtSink& sink_;
  std::unique_ptr<char[]> buffer_;  // made on the first append
  std::size_t used_ = 0;
};

}  // namespace tilemo
