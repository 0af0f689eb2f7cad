// The keyword of a shape font file that the editor registers and the format bar lists: read from
// its first line, one rule for both.
#pragma once

#include <string>

namespace carvel {
struct FontKeys;
}

namespace tfam {

enum ShapeFontKindValue { ShapeFont_None = 0, ShapeFont_Big = 1, ShapeFont_Uni = 2 };

/*! The first line of the file's bytes, up to and including the first line feed (empty without
    one), lower-cased byte by byte: holding the unifont keyword it is a western (uni) font, else
    holding the bigfont keyword a Chinese (big) font, else none. */
int ShapeFontKind(const std::string& bytes, const carvel::FontKeys& keys);

}  // namespace tfam
