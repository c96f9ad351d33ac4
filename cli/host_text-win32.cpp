#include "host_text.h"
#include "text_encoding.h"
#include "text/cp932_wide.h"
#include "text/utf8_wide.h"

namespace tilemo::cli {

std::string HostTextToCp932(const std::string& host, StreamEncoding) { return Utf8ToCp932(host); }

// The engine keeps paths on Windows in UTF-8 too (FilePath), so a name outside code page 932
// (José, 한글) reaches CreateFileW whole.
std::string HostToEnginePath(const std::string& host) { return host; }

std::string Cp932ToHost(const std::string& cp932, StreamEncoding) { return Cp932ToUtf8(cp932); }

std::string HostToStream(const std::string& host, StreamEncoding encoding) {
  return encoding == StreamEncoding::kUtf8 ? host : Utf8ToCp932(host);
}

std::string EnginePathToStream(const std::string& enginePath, StreamEncoding encoding) {
  // --sjis writes code page 932, where a character without a form shows as a readable '?'.
  return encoding == StreamEncoding::kUtf8 ? enginePath : WideToCp932(Utf8ToWide(enginePath));
}

}  // namespace tilemo::cli
