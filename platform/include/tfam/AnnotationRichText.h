// The annotation rich text: a note of a model view whose content string the text layout library
// lays out; it draws one text node per laid-out line and its frame as four lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexa/Element.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsStyle.h"

namespace vexa {
class IDocument;
class IGraphicsElementShape;
}  // namespace vexa

namespace tfam {

/*! What a new rich text is made from. Sizes are paper units. */
struct AnnotationTextInput {
    vexa::IDocument* pDocument = nullptr;
    vexa::ElementId modelViewId;
    vexa::ElementId ownerId;
    std::wstring content;
    double height = 3.5;
    double areaWidth = 100;
    double frameGap = 0;
    bool frameVisible = false;
    // 0 keeps each paragraph on one line (the fit flag), 1 and 2 wrap at the area width.
    int fitType = 2;
    double widthFactor = 1;
};

/*! Four margins of the frame: the first two vertical (top, bottom), the last two horizontal
    (left, right). */
struct AnnotationTextMargins {
    double top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const AnnotationTextMargins& o) const {
        return top == o.top && bottom == o.bottom && left == o.left && right == o.right;
    }
};

class IAnnotationRichText : public vexa::ElementOf<IAnnotationRichText> {
public:
    static constexpr const wchar_t* KindName = L"AnnotationRichText";
    IAnnotationRichText();

    /*! A new text in the input's document, in its open transaction; null, with a developer
        warning, for no document, a model-view id naming no model view, a height or area width not
        above zero, or a refused change. The further set-up flag is accepted and does nothing. */
    static IAnnotationRichText* Create(const AnnotationTextInput& input, bool setUp = false);
    // The same, transient when asked: outside the undo history and never saved.
    static IAnnotationRichText* Create(const AnnotationTextInput& input, bool setUp, bool transient);

    // Each setter answers false when the document refuses the change.
    const std::wstring& GetContent() const { return m_content; }
    bool SetContent(const std::wstring& content);
    // The selected text the editor gives at the end of an edit, in the library's form.
    const std::wstring& GetSelectionText() const { return m_selectionText; }
    bool SetSelectionText(const std::wstring& text);
    // The characters of the content, paragraphs split by "\n".
    std::wstring GetPlainText() const;

    vexa::ElementId GetModelViewId() const { return m_modelViewId; }
    bool SetModelViewId(const vexa::ElementId& id);
    vexa::ElementId GetOwnerId() const { return m_ownerId; }

    // The box: width and height of the frame, paper units.
    double GetWidth() const { return m_width; }
    bool SetWidth(double width);
    double GetHeight() const { return m_boxHeight; }
    bool SetHeight(double height);
    double GetAreaWidth() const { return m_areaWidth; }
    bool SetAreaWidth(double width);
    const AnnotationTextMargins& GetMargins() const { return m_margins; }
    bool SetMargins(const AnnotationTextMargins& margins);
    double GetFrameGap() const { return m_frameGap; }
    bool IsFrameVisible() const { return m_frameVisible; }
    bool SetFrameVisible(bool visible);

    // Positioning types (0: the position is the box's top-left corner) and the position.
    int GetHorizontalPositioningType() const { return m_horizontalPositioning; }
    int GetVerticalPositioningType() const { return m_verticalPositioning; }
    bool SetPositioningTypes(int horizontal, int vertical);
    const vexa::Vector3d& GetPosition() const { return m_position; }
    bool SetPosition(const vexa::Vector3d& position);

    const std::wstring& GetFirstFontName() const { return m_firstFont; }
    const std::wstring& GetSecondFontName() const { return m_secondFont; }
    bool SetFontNames(const std::wstring& first, const std::wstring& second);
    bool IsBold() const { return m_bold; }
    bool IsItalic() const { return m_italic; }
    bool IsUnderline() const { return m_underline; }
    bool SetBold(bool on);
    bool SetItalic(bool on);
    bool SetUnderline(bool on);
    // 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom.
    int GetHorizontalAlignment() const { return m_horizontalAlignment; }
    int GetVerticalAlignment() const { return m_verticalAlignment; }
    bool SetHorizontalAlignment(int alignment);
    bool SetVerticalAlignment(int alignment);
    double GetRowDistance() const { return m_rowDistance; }
    bool SetRowDistance(double distance);
    bool IsFit() const { return m_fit; }
    bool SetFit(bool fit);
    // The text height of new glyphs, paper units.
    double GetTextHeight() const { return m_textHeight; }
    bool SetTextHeight(double height);
    double GetWidthFactor() const { return m_widthFactor; }
    bool SetWidthFactor(double factor);
    // The real the glyphs carry as attribute 15.
    double GetGlyphValue() const { return m_glyphValue; }
    bool SetGlyphValue(double value);

    /*! Its graphics style: the one set, else its category's in the document; invalid when there
        is none. The colour and the automatic flag are the style's. */
    vexa::ElementId GetGraphicsStyleId() const;
    bool SetGraphicsStyleId(const vexa::ElementId& id);
    // The style data; null without a style.
    vexa::OwnerPtr<vexa::IGraphicsStyleData> GetGraphicsStyleData() const;

    /*! Laid out by the text layout library: each line's text and its left baseline point in the
        view's plane, model units (paper ÷ the view's scale). */
    struct Line {
        std::wstring text;
        vexa::Vector3d position;
        double height = 0;
    };
    std::vector<Line> GetLaidOutLines() const;
    // The frame's corners in model units: top-left, top-right, bottom-right, bottom-left.
    std::vector<vexa::Vector3d> GetFrameCorners() const;

    const vexa::IGraphicsElementShape* GetElementModelShape() const override;
    std::vector<vexa::ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const vexa::ElementId& id) const override { return id == m_modelViewId; }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    double ViewScale() const;

    vexa::ElementId m_modelViewId;
    vexa::ElementId m_ownerId;
    std::wstring m_content;
    std::wstring m_selectionText;
    double m_width = 0;
    double m_boxHeight = 0;
    double m_areaWidth = 100;
    AnnotationTextMargins m_margins;
    double m_frameGap = 0;
    bool m_frameVisible = false;
    int m_horizontalPositioning = 0;
    int m_verticalPositioning = 0;
    vexa::Vector3d m_position;
    std::wstring m_firstFont = L"宋体";
    std::wstring m_secondFont = L"宋体";
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_horizontalAlignment = 0;
    int m_verticalAlignment = 0;
    double m_rowDistance = 1;
    bool m_fit = false;
    double m_textHeight = 3.5;
    double m_widthFactor = 1;
    double m_glyphValue = -1;
    vexa::ElementId m_graphicsStyleId;
    // Rebuilt when the element changes.
    mutable std::shared_ptr<vexa::IGraphicsElementShape> m_pShape;
    mutable std::wstring m_shapeKey;
};

}  // namespace tfam
