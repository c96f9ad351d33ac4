/*
 * Returns kDefaultFontDir as the prefix, with no lookup of its own.
 */
#include "request/font_folder.h"

namespace tilemo {

std::string FontFolderPrefix() { return kDefaultFontDir; }

}  // namespace tilemo
