// Standard input, output and error as the command-line tool uses them.
#pragma once

#include <string>
#include <string_view>

namespace tilemo::cli {

/// How the bytes on standard input, output and error are encoded.
enum class StreamEncoding {
  kUtf8,   ///< the default: UTF-8
  kCp932,  ///< --sjis: code page 932 bytes as they stand
};

/// The three standard streams. On a Windows console the text goes in and out as Unicode, whatever
/// the console's code page; everywhere else it is bytes in the stream encoding.
class Terminal {
 public:
  explicit Terminal(StreamEncoding encoding);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  /// The next line of standard input without its LF or CR LF; false at the end of the input.
  bool ReadLine(std::string& line);
  /// Writes bytes in the stream encoding to standard output; false on failure. The bytes may
  /// end inside a character: a console is given the rest with the next write.
  bool WriteOut(std::string_view bytes);
  /// Writes bytes in the stream encoding to standard error; false on failure.
  bool WriteErr(std::string_view bytes);

  StreamEncoding encoding() const { return encoding_; }

 private:
  /// Appends the next block of standard input to `pending_`; false at the end.
  bool ReadMore();

  StreamEncoding encoding_;
  std::string pending_;  // input read but not yet handed out
  std::string heldBack_;  // the start of a character that a console write left for the next one
  bool inputEnded_ = false;
};

}  // namespace tilemo::cli
