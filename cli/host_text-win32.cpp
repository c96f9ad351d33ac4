#include "host_text.h"
#include "text_encoding.h"
#include "text/cp932_wide.h"

namespace tilemo::cli {

std::string HostTextToCp932(const std::string& host, StreamEncoding) { return Utf8ToCp932(host); }

// A character without a 932 form becomes '?', which no Windows file name holds, so the open
// fails with "invalid path" rather than finding some other file.
std::string HostToEnginePath(const std::string& host) { return WideToCp932(Utf8ToWide(host)); }

std::string Cp932ToHost(const std::string& cp932, StreamEncoding) { return Cp932ToUtf8(cp932); }

std::string HostToStream(const std::string& host, StreamEncoding encoding) {
  return encoding == StreamEncoding::kUtf8 ? host : Utf8ToCp932(host);
}

std::string EnginePathToStream(const std::string& enginePath, StreamEncoding encoding) {
  return Cp932ToStream(enginePath, encoding);
}

}  // namespace tilemo::cli
