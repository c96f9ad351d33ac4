// Seven characters that text from a Mac, a web page or an input method using the JIS mapping
// carries in a form code page 932 lacks, though its own twins are the same JIS characters.
#pragma once

#include <string>

/// Replaces 〜 U+301C, − U+2212, ‖ U+2016, — U+2014, ¢ U+00A2, £ U+00A3 and ¬ U+00AC with their
/// code page 932 twins ～ U+FF5E, － U+FF0D, ∥ U+2225, ― U+2015, ￠ U+FFE0, ￡ U+FFE1 and
/// ￢ U+FFE2; everything else stays as it is.
std::wstring WithCp932Twins(std::wstring text);
