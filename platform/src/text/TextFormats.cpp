/*
 * Converts glyph attributes to Qt character formats and back, and chooses the family, font and
 * symbol used for drawing. ToCharFormat stores the exact values as custom properties and adds a
 * font and colour derived from them for display. FromCharFormat reads only the custom properties,
 * so the rounded pixel size and the replaced family never flow back into the attributes.
 */
#include "TextFormats.h"

#include <QStringList>

#include "vexa/Text.h"

namespace cxtext {

// The variant's type is that of the field, and an unknown id gives an invalid variant. Write
// compares these results to find changes.
QVariant Attributes::Get(int id) const {
    switch (id) {
    case CXA_HEIGHT: return height;
    case CXA_COLOR: return color;
    case CXA_FONT: return font;
    case CXA_CHN_FONT: return chineseFont;
    case CXA_WEIGHT: return weight;
    case CXA_ITALIC: return italic;
    case CXA_FONT_RATIO: return ratio;
    case CXA_CHN_FONT_RATIO: return chineseRatio;
    case CXA_UNDERLINE: return underline;
    case CXA_VALUE15: return value15;
    default: return QVariant();
    }
}

// Italic and underline are reduced to 0 or 1, so "\I5;" is held, and later written, as 1.
bool Attributes::Set(int id, const QVariant& value) {
    switch (id) {
    case CXA_HEIGHT: height = value.toDouble(); return true;
    case CXA_COLOR: color = value.toInt(); return true;
    case CXA_FONT: font = value.toString(); return true;
    case CXA_CHN_FONT: chineseFont = value.toString(); return true;
    case CXA_WEIGHT: weight = value.toInt(); return true;
    case CXA_ITALIC: italic = value.toInt() ? 1 : 0; return true;
    case CXA_FONT_RATIO: ratio = value.toDouble(); return true;
    case CXA_CHN_FONT_RATIO: chineseRatio = value.toDouble(); return true;
    case CXA_UNDERLINE: underline = value.toInt() ? 1 : 0; return true;
    case CXA_VALUE15: value15 = value.toDouble(); return true;
    default: return false;
    }
}

const std::vector<int>& AttributeIds() {
    static const std::vector<int> ids = {CXA_HEIGHT,     CXA_COLOR,          CXA_FONT,      CXA_CHN_FONT,
                                         CXA_WEIGHT,     CXA_ITALIC,         CXA_FONT_RATIO, CXA_CHN_FONT_RATIO,
                                         CXA_UNDERLINE,  CXA_VALUE15};
    return ids;
}

namespace {
// Entry i must be the property for AttributeIds()[i]. Adding an id to one list alone would store
// values under the wrong property.
const int kProperties[] = {P_HEIGHT, P_COLOR, P_FONT, P_CHN_FONT, P_WEIGHT, P_ITALIC, P_RATIO, P_CHN_RATIO,
                           P_UNDERLINE, P_VALUE15};
}  // namespace

QTextCharFormat ToCharFormat(const Attributes& attributes) {
    QTextCharFormat format;
    const std::vector<int>& ids = AttributeIds();
    for (size_t i = 0; i < ids.size(); ++i) format.setProperty(kProperties[i], attributes.Get(ids[i]));
    // The property is set only for symbols, so ordinary text does not carry it at all.
    if (!attributes.special.isEmpty()) format.setProperty(P_SPECIAL, attributes.special);
    format.setFont(FontFor(attributes, false));
    SetForeground(format, attributes.color);
    return format;
}

void SetForeground(QTextCharFormat& format, int color) {
    // With the foreground cleared, text takes the default colour of wherever it is drawn.
    if (color == kCxAutomaticColor) {
        format.clearForeground();
        return;
    }
    CCxColor value;
    value.SetColorValue(color);
    format.setForeground(value.ToQColor());
}

Attributes FromCharFormat(const QTextCharFormat& format, const Attributes& defaults) {
    Attributes attributes = defaults;
    // A mark in the defaults must not turn ordinary text into a symbol, so only the format can
    // supply one.
    attributes.special.clear();
    const std::vector<int>& ids = AttributeIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (format.hasProperty(kProperties[i])) attributes.Set(ids[i], format.property(kProperties[i]));
    if (format.hasProperty(P_SPECIAL)) attributes.special = format.stringProperty(P_SPECIAL);
    return attributes;
}

QString SpecialSymbol(const QString& special) {
    // Expects exactly two characters and looks at the second, so "%D" and "%d" both give the
    // degree sign. Other lengths and letters give an empty string.
    const QChar letter = special.size() == 2 ? special[1].toLower() : QChar();
    if (letter == 'd') return QString(QChar(0x00B0));  // degree
    if (letter == 'c') return QString(QChar(0x00D8));  // diameter
    if (letter == 'x') return QString(QChar(0x00D7));  // times
    if (letter == 'u') return QString(QChar(0x00B1));  // plus-minus
    return QString();
}

QString FamilyFor(const QString& name) {
    if (name.endsWith(QStringLiteral(".shx"), Qt::CaseInsensitive) || name.isEmpty())
        return vexa::ZmCaxa2D::BundledFamily();
    return name;
}

// Tests a single UTF-16 unit. Surrogate halves fall outside the ranges and give false.
bool IsChineseScript(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

QFont FontFor(const Attributes& attributes, bool chinese) {
    QFont font(FamilyFor(chinese ? attributes.chineseFont : attributes.font));
    // Adding 0.5 rounds to the nearest pixel. The lower bound of 1 is needed because Qt does not
    // accept a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(attributes.height * CCxGlyphCompChapter::Scale() + 0.5)));
    // Only two weights are drawn: 599 looks the same as 400, and 600 is bold.
    font.setWeight(attributes.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(attributes.italic != 0);
    font.setUnderline(attributes.underline != 0);
    return font;
}

}  // namespace cxtext
