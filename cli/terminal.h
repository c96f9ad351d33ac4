// Standard input, output and error as the command-line tool uses them.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tilemo::cli {

/// How the bytes on standard input, output and error are encoded.
enum class StreamEncoding {
  kUtf8,   ///< the default: UTF-8
  kCp932,  ///< --sjis: code page 932 bytes as they stand
};

/// Standard output or input failed; what() says which and why, in English.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The three standard streams. On a Windows console the text goes in and out as Unicode, whatever
/// the console's code page; everywhere else it is bytes in the stream encoding.
class Terminal {
 public:
  /// Takes over the standard streams. A stream that is closed is noted, and on POSIX its
  /// number is taken by /dev/null, so that no file opened later (a font) becomes it.
  explicit Terminal(StreamEncoding encoding);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  /// Reads up to size bytes of standard input in the stream encoding; 0 at its end. Throws
  /// StreamError when the input cannot be read.
  std::size_t ReadIn(char* buffer, std::size_t size);
  /// Writes bytes in the stream encoding to standard output, all of them; throws StreamError
  /// at the first failure ("cannot write standard output: why").
  void WriteOut(std::string_view bytes);
  /// Writes bytes in the stream encoding to standard error, in the encoding messages are
  /// read in (see messageEncoding); a failure there has nowhere to be told and is let go.
  void WriteErr(std::string_view bytes);

  /// False when the program was started with standard input closed.
  bool inputOpen() const { return inputOpen_; }
  /// The width of the terminal that standard output shows on (its window, else COLUMNS, else
  /// 80); none when standard output is no terminal.
  std::optional<std::size_t> OutputColumns() const;

  StreamEncoding encoding() const { return encoding_; }
  /// Lets escape sequences colour standard output where it is a console that takes them only
  /// when asked (Windows); elsewhere nothing to do.
  void EnableEscapes();
  /// How messages reach the reader. On POSIX, with code page 932 streams, they follow the
  /// locale: code page 932 where its character set is Shift_JIS, else UTF-8, so a UTF-8
  /// terminal shows them while the art stays code page 932. Elsewhere the stream encoding.
  StreamEncoding messageEncoding() const { return messageEncoding_; }

 private:
  StreamEncoding encoding_;
  StreamEncoding messageEncoding_;
  bool inputOpen_ = true;
#ifdef _WIN32
  std::string heldBack_;             // the start of a character a console write left for the next
  std::string consoleText_;          // console input converted but not yet handed out
  bool atConsoleLineStart_ = true;   // the console input so far ends a line (or is none)
#endif
};

/// Whether a locale name (as LC_ALL, LC_CTYPE or LANG give it) has a Shift_JIS character set:
/// "ja_JP.SJIS", "ja_JP.Shift_JIS", "ja_JP.CP932" and the like.
bool ShiftJisLocale(const char* locale);

/// The terminal width that the environment's COLUMNS gives, else 80.
std::size_t ColumnsFromEnvironment();

}  // namespace tilemo::cli
