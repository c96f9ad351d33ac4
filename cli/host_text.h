// Arguments and file names as the system hands them over ("host" strings), and how they become
// the engine's code page 932 texts and the bytes written to the standard streams.
//   POSIX:   host strings are bytes in the stream encoding (UTF-8, or code page 932 with
//            --sjis); file names go to the system exactly as given.
//   Windows: host strings are UTF-8 made from the UTF-16 command line; paths stay UTF-8 (the
//            engine's FilePath form), made UTF-16 again only at each system call.
#pragma once

#include <string>

#include "terminal.h"

namespace tilemo::cli {

/// The line end of messages, and of the art outside --sjis: the platform's own.
#ifdef _WIN32
inline constexpr char kLineEnd[] = "\r\n";
#else
inline constexpr char kLineEnd[] = "\n";
#endif

/// A text given on the command line, as code page 932 (kNoCp932Form for what has no form).
std::string HostTextToCp932(const std::string& host, StreamEncoding encoding);
/// A path given on the command line, in the form the engine opens.
std::string HostToEnginePath(const std::string& host);
/// A code page 932 text (one of the engine's messages) as a host string.
std::string Cp932ToHost(const std::string& cp932, StreamEncoding encoding);
/// A command-line string as bytes for the standard streams.
std::string HostToStream(const std::string& host, StreamEncoding encoding);
/// A string in the engine's path form (a font name, a file error text) for the standard streams.
std::string EnginePathToStream(const std::string& enginePath, StreamEncoding encoding);

/// A line of standard input as code page 932 (kNoCp932Form for what has no form).
std::string StreamTextToCp932(const std::string& bytes, StreamEncoding encoding);
/// A code page 932 text as bytes for the standard streams.
std::string Cp932ToStream(const std::string& cp932, StreamEncoding encoding);

}  // namespace tilemo::cli
