// FreeType's own words for its error codes, whether or not the library was built with them.
#pragma once

#include <string>

namespace tilemo {

/// The text FreeType's fterrors.h gives an error code ("invalid table", "unknown file
/// format"); for a code it does not list, "FreeType error N".
std::string FreeTypeErrorText(int error);

}  // namespace tilemo
