/*
 * Passes command-line strings and engine paths through byte for byte on POSIX, and leaves
 * conversion to and from code page 932 to the shared stream functions.
 */
#include "host_text.h"

namespace tilemo::cli {

std::string HostTextToCp932(const std::string& host, StreamEncoding encoding) {
  return StreamTextToCp932(host, encoding);
}

std::string HostToEnginePath(const std::string& host) { return host; }

std::string Cp932ToHost(const std::string& cp932, StreamEncoding encoding) { return Cp932ToStream(cp932, encoding); }

std::string HostToStream(const std::string& host, StreamEncoding) { return host; }

std::string EnginePathToStream(const std::string& enginePath, StreamEncoding) { return enginePath; }

}  // namespace tilemo::cli
