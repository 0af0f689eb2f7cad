// The glyph attributes as properties of Qt's character and block formats, shared by the text
// area's sources.
#pragma once

#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QVariant>
#include <string>
#include <vector>

#include "vexa/Text.h"

namespace cxtext {

enum CharProperty {
    P_HEIGHT = QTextFormat::UserProperty + 1,
    P_COLOR,
    P_FONT,
    P_CHN_FONT,
    P_WEIGHT,
    P_ITALIC,
    P_RATIO,
    P_CHN_RATIO,
    P_UNDERLINE,
    P_VALUE15,
    P_SPECIAL
};
enum BlockProperty { B_SPACE_TYPE = QTextFormat::UserProperty + 40, B_SPACE_SCALE, B_ALIGN };

/*! Every attribute of one glyph. */
struct Attributes {
    double height = 3.5;
    int color = kCxAutomaticColor;
    QString font = QStringLiteral("宋体");
    QString chineseFont = QStringLiteral("宋体");
    int weight = 400;
    int italic = 0;
    double ratio = 1;
    double chineseRatio = 1;
    int underline = 0;
    double value15 = -1;
    // "%d" and the like for a special item.
    QString special;

    QVariant Get(int id) const;
    // False for an id the glyphs do not carry.
    bool Set(int id, const QVariant& value);
};

// The ids a glyph carries, in the order the content string writes them.
const std::vector<int>& AttributeIds();
QTextCharFormat ToCharFormat(const Attributes& attributes);
// Properties the format lacks take the defaults.
Attributes FromCharFormat(const QTextCharFormat& format, const Attributes& defaults);
// The character a special item is drawn as.
QString SpecialSymbol(const QString& special);
// The Qt family a font name is drawn in: shape fonts in the bundled one.
QString FamilyFor(const QString& name);
// Whether the character needs the Chinese font.
bool IsChineseScript(QChar c);
// The colour value as the format's foreground; automatic clears it.
void SetForeground(QTextCharFormat& format, int color);
// The Qt font of a glyph in the one of its two fonts the script needs.
QFont FontFor(const Attributes& attributes, bool chinese);

void ParseInto(QTextCursor& cursor, const std::wstring& content, const Attributes& defaults);
// The range [from, to) of the document in the content-string form, codes relative to the defaults.
std::wstring Write(const QTextDocument& document, int from, int to, const Attributes& defaults);

}  // namespace cxtext
