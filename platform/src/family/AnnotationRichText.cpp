/*
 * A text annotation that belongs to a model view: it is laid out in paper units and drawn in model
 * units. LaidOutText passes the element's fields to the text library, and is built anew each time
 * a layout is needed. GetLaidOutLines and GetFrameCorners divide the paper sizes by the view scale
 * and place the results along the view's axes, starting from m_position at the top left.
 * GetElementModelShape joins both into one shape and caches it under a key made of the fields and
 * the view's values. Create measures the box once, before the element enters the document.
 */
#include "tfam/AnnotationRichText.h"

#include <pugixml.hpp>
#include <sstream>

#include "vexa/Document.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"
#include "vexa/Text.h"

namespace tfam {

using namespace vexa;
using namespace vexa::ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IAnnotationRichText);

namespace {

// Graphics node ids: the frame's four sides, then one text node per line.
constexpr int64_t kFrameNodeId = 1;
// Line i gets id 11 + i. The four frame sides use 1 to 4, so the two ranges do not meet however
// many lines there are.
constexpr int64_t kFirstLineNodeId = 11;

/*! The element laid out by the text library, in paper units from the box's top-left. */
class LaidOutText {
public:
    // If the library supplies no text object, m_text stays null. Users must therefore test the
    // object as a bool before they use the arrow operator, which does no check.
    explicit LaidOutText(const IAnnotationRichText& text)
        : m_text(CCxGlobalData::GetCCFL()->Create<CCxText>(CCX_TEXT)) {
        if (!m_text) return;
        m_text->SetTextHeight(text.GetTextHeight());
        m_text->SetAreaWidth(text.GetAreaWidth());
        // Only a starting value: the real height comes from the layout, which Create reads from
        // the chapter.
        m_text->SetAreaHeight(text.GetTextHeight());
        CCxTextStyle style;
        style.fontName = text.GetFirstFontName();
        style.chineseFontName = text.GetSecondFontName();
        style.bold = text.IsBold();
        style.italic = text.IsItalic();
        style.underline = text.IsUnderline();
        m_text->SetTextStyle(style);
        // Zero stands for fitting, in line with Create, which sets m_fit when the input's fitType
        // is 0.
        m_text->SetFitType(text.IsFit() ? 0 : 2);
        m_text->LoadContentString(text.GetContent());
        // Packs two alignments into one number, three horizontal values to each vertical one:
        // vertical 1 and horizontal 2 give 5. Horizontal values from 0 to 2 keep the codes
        // distinct.
        m_text->SetAlignCode(3 * text.GetVerticalAlignment() + text.GetHorizontalAlignment());
    }
    CCxText* operator->() const { return m_text.get(); }
    explicit operator bool() const { return bool(m_text); }

private:
    CCxPtr<CCxText> m_text;
};

}  // namespace

IAnnotationRichText::IAnnotationRichText() : ElementOf(BuiltInCategoryUniIdentities::BICU_DIMENSION_TEXT) {}

// The short form makes an element that is not transient.
IAnnotationRichText* IAnnotationRichText::Create(const AnnotationTextInput& input, bool setUp) {
    return Create(input, setUp, false);
}

// Returns null with a debug warning unless there is a document, the view id leads to a model view
// in it, and text height and area width are both positive. Fields the input does not cover keep
// their defaults.
IAnnotationRichText* IAnnotationRichText::Create(const AnnotationTextInput& input, bool, bool transient) {
    DBG_WARN_AND_RETURN_UNLESS(input.pDocument, nullptr, L"pDocument为空", L"vexa", L"2026-12-27");
    const auto* pView = dynamic_cast<const IModelView*>(input.pDocument->GetElement(input.modelViewId));
    DBG_WARN_AND_RETURN_UNLESS(pView, nullptr, L"pModelView为空", L"vexa", L"2026-12-27");
    DBG_WARN_AND_RETURN_UNLESS(input.height > 0 && input.areaWidth > 0, nullptr, L"文字高度或区域宽度非法", L"vexa",
                               L"2026-12-27");
    OwnerPtr<IAnnotationRichText> opText = NewOwnerPtr<IAnnotationRichText>();
    opText->m_modelViewId = input.modelViewId;
    opText->m_ownerId = input.ownerId;
    opText->m_content = input.content;
    opText->m_textHeight = input.height;
    opText->m_areaWidth = input.areaWidth;
    opText->m_frameGap = input.frameGap;
    opText->m_frameVisible = input.frameVisible;
    opText->m_fit = input.fitType == 0;
    opText->m_widthFactor = input.widthFactor;
    opText->SetTransient(transient);
    // The layout reads the element's fields, so it has to come after they are set. It also has to
    // come before AddElementOf, which takes the element away from opText.
    LaidOutText laidOut(*opText);
    if (laidOut) {
        // Both sizes are in paper units; GetFrameCorners turns them into model units. Without a
        // layout they keep their initial values.
        opText->m_width = laidOut->GetWidth();
        opText->m_boxHeight = laidOut->GetChapter()->GetHeight();
    }
    // The document owns the element from here on, and the caller gets a borrowed pointer.
    return input.pDocument->AddElementOf(std::move(opText));
}

// New content does not change m_width or m_boxHeight. The frame keeps its size until SetWidth or
// SetHeight is called.
bool IAnnotationRichText::SetContent(const std::wstring& content) { return SetField(m_content, content); }
bool IAnnotationRichText::SetSelectionText(const std::wstring& text) { return SetField(m_selectionText, text); }

// The text is read back from the library after it has loaded the content, so it can differ from
// m_content. It is empty when the library gives no text object.
std::wstring IAnnotationRichText::GetPlainText() const {
    LaidOutText laidOut(*this);
    return laidOut ? laidOut->GetPlainText() : std::wstring();
}

bool IAnnotationRichText::SetModelViewId(const ElementId& id) { return SetField(m_modelViewId, id); }
// A refused value returns false before SetField is reached, so the field stays as it was. The box
// sizes may be zero, whereas area width, text height and row distance must be greater than zero.
bool IAnnotationRichText::SetWidth(double width) { return width >= 0 && SetField(m_width, width); }
bool IAnnotationRichText::SetHeight(double height) { return height >= 0 && SetField(m_boxHeight, height); }
bool IAnnotationRichText::SetAreaWidth(double width) { return width > 0 && SetField(m_areaWidth, width); }
bool IAnnotationRichText::SetMargins(const AnnotationTextMargins& margins) { return SetField(m_margins, margins); }
bool IAnnotationRichText::SetFrameVisible(bool visible) { return SetField(m_frameVisible, visible); }

// Both values change inside one modification, so they are never recorded separately.
bool IAnnotationRichText::SetPositioningTypes(int horizontal, int vertical) {
    return ModifyFields([&]() {
        m_horizontalPositioning = horizontal;
        m_verticalPositioning = vertical;
    });
}

bool IAnnotationRichText::SetPosition(const Vector3d& position) { return SetField(m_position, position); }

// The first name becomes the layout's general font and the second its Chinese font. They change
// together in one modification.
bool IAnnotationRichText::SetFontNames(const std::wstring& first, const std::wstring& second) {
    return ModifyFields([&]() {
        m_firstFont = first;
        m_secondFont = second;
    });
}

bool IAnnotationRichText::SetBold(bool on) { return SetField(m_bold, on); }
bool IAnnotationRichText::SetItalic(bool on) { return SetField(m_italic, on); }
bool IAnnotationRichText::SetUnderline(bool on) { return SetField(m_underline, on); }
bool IAnnotationRichText::SetHorizontalAlignment(int alignment) { return SetField(m_horizontalAlignment, alignment); }
bool IAnnotationRichText::SetVerticalAlignment(int alignment) { return SetField(m_verticalAlignment, alignment); }
bool IAnnotationRichText::SetRowDistance(double distance) { return distance > 0 && SetField(m_rowDistance, distance); }
bool IAnnotationRichText::SetFit(bool fit) { return SetField(m_fit, fit); }
bool IAnnotationRichText::SetTextHeight(double height) { return height > 0 && SetField(m_textHeight, height); }
bool IAnnotationRichText::SetWidthFactor(double factor) { return SetField(m_widthFactor, factor); }
bool IAnnotationRichText::SetGlyphValue(double value) { return SetField(m_glyphValue, value); }

// The element's own style comes first, then the one the settings give for its category. The result
// is a default id when there is no settings element either.
ElementId IAnnotationRichText::GetGraphicsStyleId() const {
    if (m_graphicsStyleId.IsValid()) return m_graphicsStyleId;
    const GraphicsSettingsElement* pSettings = GraphicsSettingsElement::Get(GetDocument());
    return pSettings ? pSettings->GetGraphicsStyleIdByCategory(GetCategoryUid()) : ElementId();
}

bool IAnnotationRichText::SetGraphicsStyleId(const ElementId& id) { return SetField(m_graphicsStyleId, id); }

// Null means that no style was found. The caller has to handle that, since no default data is made
// up here.
OwnerPtr<IGraphicsStyleData> IAnnotationRichText::GetGraphicsStyleData() const {
    const IDocument* pDocument = GetDocument();
    const auto* pStyle = pDocument ? dynamic_cast<const IGraphicsStyle*>(pDocument->GetElement(GetGraphicsStyleId()))
                                   : nullptr;
    return pStyle ? pStyle->GetGraphicsStyleData() : OwnerPtr<IGraphicsStyleData>();
}

// The scale is paper size over model size, so callers divide by it. Without a view 0.01 is used,
// at which 1 paper unit covers 100 model units.
double IAnnotationRichText::ViewScale() const {
    const IDocument* pDocument = GetDocument();
    const auto* pView = pDocument ? dynamic_cast<const IModelView*>(pDocument->GetElement(m_modelViewId)) : nullptr;
    return pView ? pView->GetViewScale() : 0.01;
}

namespace {
// The world X and Y axes serve as defaults for text whose view is missing or has no right
// direction.
struct ViewAxes {
    Vector3d right = Vector3d::UnitX();
    Vector3d up = Vector3d::UnitY();
};
ViewAxes AxesOf(const IDocument* pDocument, const ElementId& viewId) {
    ViewAxes axes;
    const auto* pView = pDocument ? dynamic_cast<const IModelView*>(pDocument->GetElement(viewId)) : nullptr;
    // A zero right direction cannot be normalised, so such a view is treated as if it were
    // missing.
    if (!pView || pView->GetRightDirection().IsZero()) return axes;
    axes.right = pView->GetRightDirection().Normalized();
    axes.up = pView->GetUpDirection().Normalized();
    return axes;
}
}  // namespace

// Gives each line's text, model position and model height. The list is empty when the library
// gives no text object.
std::vector<IAnnotationRichText::Line> IAnnotationRichText::GetLaidOutLines() const {
    std::vector<Line> lines;
    LaidOutText laidOut(*this);
    if (!laidOut) return lines;
    const double scale = ViewScale();
    const ViewAxes axes = AxesOf(GetDocument(), m_modelViewId);
    const CCxGlyphCompChapter* pChapter = laidOut->GetChapter();
    const std::vector<QRectF> rects = pChapter->GetLineRects();
    const std::vector<QString> texts = pChapter->GetLineTexts();
    // Rectangles and texts come as two separate lists, so the loop stops at the shorter one.
    for (size_t i = 0; i < rects.size() && i < texts.size(); ++i) {
        const QRectF& r = rects[i];
        // Layout y grows downwards and the view's up points upwards, hence the minus. The bottom
        // edge is used, so the position is the line's lower left corner. At scale 0.01, x 2 and
        // bottom 5 lie 200 to the right of m_position and 500 below it.
        const Vector3d position = m_position + axes.right * (r.x() / scale) - axes.up * (r.bottom() / scale);
        lines.push_back(Line{texts[i].toStdWString(), position, r.height() / scale});
    }
    return lines;
}

// The corners run round the box: top left, top right, bottom right, bottom left.
// GetElementModelShape joins neighbours in this order, so a different one would draw crossing
// lines. Width 30 and height 5 at scale 0.01 give a box of 3000 by 500.
std::vector<Vector3d> IAnnotationRichText::GetFrameCorners() const {
    const double scale = ViewScale();
    const ViewAxes axes = AxesOf(GetDocument(), m_modelViewId);
    const Vector3d w = axes.right * (m_width / scale);
    const Vector3d h = axes.up * (m_boxHeight / scale);
    return {m_position, m_position + w, m_position + w - h, m_position - h};
}

// The returned shape belongs to this element. A later call that finds a changed key replaces it,
// so callers should not keep the pointer across changes.
const IGraphicsElementShape* IAnnotationRichText::GetElementModelShape() const {
    // The shape follows the fields and the view's scale and axes.
    pugi::xml_document key;
    pugi::xml_node node = key.append_child("k");
    // Using the saved form as the key means that a field added to WriteFields also renews the
    // shape, with nothing more to do here.
    WriteFields(node);
    // The fields hold only the view's id, so its scale and axes are added separately. Otherwise a
    // change of scale would leave the old shape in use.
    const ViewAxes axes = AxesOf(GetDocument(), m_modelViewId);
    WriteDouble(node, "scale", ViewScale());
    WriteVector(node, "right", axes.right);
    WriteVector(node, "up", axes.up);
    // The shape carries the element id, so a shape built under one id must not be reused under
    // another.
    WriteId(node, "id", GetElementId());
    std::ostringstream out;
    key.save(out, "", pugi::format_raw);
    const std::wstring shapeKey = StringUtil::ToWString(out.str());
    // The same key gives back the same object, which spares both the text layout and the new
    // nodes.
    if (m_pShape && shapeKey == m_shapeKey) return m_pShape.get();
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    pShape->SetElementId(GetElementId());
    const std::vector<Vector3d> corners = GetFrameCorners();
    // The remainder closes the frame: side 3 runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) {
        OwnerPtr<IGraphicsLine> opSide = IGraphicsLine::Create(corners[i], corners[(i + 1) % 4]);
        opSide->SetGraphicsNodeId(GraphicsNodeId(kFrameNodeId + i));
        pShape->AddChild(std::move(opSide));
    }
    int64_t nodeId = kFirstLineNodeId;
    for (const Line& line : GetLaidOutLines()) {
        OwnerPtr<IGraphicsText> opText = IGraphicsText::Create(line.position, line.text, line.height);
        opText->SetGraphicsNodeId(GraphicsNodeId(nodeId++));
        pShape->AddChild(std::move(opText));
    }
    // Shape and key are stored together, and only once the shape is complete, so the key always
    // describes the shape that is kept.
    m_pShape = pShape;
    m_shapeKey = shapeKey;
    return m_pShape.get();
}

// Lists the view, the owner and the element's own style. A style found through the category is not
// listed, because the element does not store its id.
std::vector<ElementId> IAnnotationRichText::GetReferencedIds() const {
    return ValidElementIds({m_modelViewId, m_ownerId, m_graphicsStyleId});
}

// Does two jobs: it saves the element and supplies the key for the cached shape. A field left out
// here would be lost on saving, and changing it would not redraw the text. The names must match
// those in ReadFields.
void IAnnotationRichText::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "modelView", m_modelViewId);
    WriteId(node, "owner", m_ownerId);
    WriteText(node, "content", m_content);
    WriteText(node, "selectionText", m_selectionText);
    WriteDouble(node, "width", m_width);
    WriteDouble(node, "boxHeight", m_boxHeight);
    WriteDouble(node, "areaWidth", m_areaWidth);
    WriteDouble(node, "marginTop", m_margins.top);
    WriteDouble(node, "marginBottom", m_margins.bottom);
    WriteDouble(node, "marginLeft", m_margins.left);
    WriteDouble(node, "marginRight", m_margins.right);
    WriteDouble(node, "frameGap", m_frameGap);
    WriteBool(node, "frameVisible", m_frameVisible);
    WriteInt(node, "horizontalPositioning", m_horizontalPositioning);
    WriteInt(node, "verticalPositioning", m_verticalPositioning);
    WriteVector(node, "position", m_position);
    WriteText(node, "firstFont", m_firstFont);
    WriteText(node, "secondFont", m_secondFont);
    WriteBool(node, "bold", m_bold);
    WriteBool(node, "italic", m_italic);
    WriteBool(node, "underline", m_underline);
    WriteInt(node, "horizontalAlignment", m_horizontalAlignment);
    WriteInt(node, "verticalAlignment", m_verticalAlignment);
    WriteDouble(node, "rowDistance", m_rowDistance);
    WriteBool(node, "fit", m_fit);
    WriteDouble(node, "textHeight", m_textHeight);
    WriteDouble(node, "widthFactor", m_widthFactor);
    WriteDouble(node, "glyphValue", m_glyphValue);
    WriteId(node, "graphicsStyle", m_graphicsStyleId);
}

bool IAnnotationRichText::ReadFields(const Reader& node) {
    // The chain stops at the first value that cannot be read and returns false. Members read
    // before that point already hold their new values, so after a failure the element is a mix of
    // old and new.
    return ReadId(node, "modelView", m_modelViewId) && ReadId(node, "owner", m_ownerId) &&
           ReadText(node, "content", m_content) && ReadText(node, "selectionText", m_selectionText) &&
           ReadDouble(node, "width", m_width) && ReadDouble(node, "boxHeight", m_boxHeight) &&
           ReadDouble(node, "areaWidth", m_areaWidth) && ReadDouble(node, "marginTop", m_margins.top) &&
           ReadDouble(node, "marginBottom", m_margins.bottom) && ReadDouble(node, "marginLeft", m_margins.left) &&
           ReadDouble(node, "marginRight", m_margins.right) && ReadDouble(node, "frameGap", m_frameGap) &&
           ReadBool(node, "frameVisible", m_frameVisible) &&
           ReadInt(node, "horizontalPositioning", m_horizontalPositioning) &&
           ReadInt(node, "verticalPositioning", m_verticalPositioning) && ReadVector(node, "position", m_position) &&
           ReadText(node, "firstFont", m_firstFont) && ReadText(node, "secondFont", m_secondFont) &&
           ReadBool(node, "bold", m_bold) && ReadBool(node, "italic", m_italic) &&
           ReadBool(node, "underline", m_underline) && ReadInt(node, "horizontalAlignment", m_horizontalAlignment) &&
           ReadInt(node, "verticalAlignment", m_verticalAlignment) && ReadDouble(node, "rowDistance", m_rowDistance) &&
           ReadBool(node, "fit", m_fit) && ReadDouble(node, "textHeight", m_textHeight) &&
           ReadDouble(node, "widthFactor", m_widthFactor) && ReadDouble(node, "glyphValue", m_glyphValue) &&
           ReadId(node, "graphicsStyle", m_graphicsStyleId);
}

}  // namespace tfam
