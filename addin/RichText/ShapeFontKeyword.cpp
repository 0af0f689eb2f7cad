/*
 * Classifies a shape font by looking for two configured keywords in the lower-cased first line of
 * its bytes.
 */
#include "RichText/ShapeFontKeyword.h"

#include <algorithm>
#include <cctype>

#include "LoadTimeStatics.h"
#include "vexa/Core.h"

namespace tfam {

int ShapeFontKind(const std::string& bytes, const carvel::FontKeys& keys) {
    const size_t feed = bytes.find('\n');
    std::string line = feed == std::string::npos ? std::string() : bytes.substr(0, feed + 1);
    // The parameter is unsigned char because tolower is undefined for the negative values a plain
    // char may hold. The keywords are not lower-cased, so they must come in lower case.
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (line.find(vexa::StringUtil::ToString(keys.unifont)) != std::string::npos) return ShapeFont_Uni;
    if (line.find(vexa::StringUtil::ToString(keys.bigfont)) != std::string::npos) return ShapeFont_Big;
    return ShapeFont_None;
}

}  // namespace tfam
