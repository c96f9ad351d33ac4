// Text from outside (file names, the characters of a line) made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace tilemo::cli {

/// The text as it is when it holds no control character; otherwise quoted as a shell would
/// read it back, $'...', with \e, \a, \b, \t, \n, \v, \f, \r, \\, \' and \xHH for the others, as
/// ls shows such names on a terminal. Control characters never reach the terminal raw.
std::string QuoteControls(std::string_view text);

/// A value from outside as messages show it: in single quotes, 'text'; with control
/// characters, QuoteControls' $'...' instead.
std::string Quoted(std::string_view text);

}  // namespace tilemo::cli
