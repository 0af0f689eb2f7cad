// What the rich-text tools ask of the family UI library: the drawing viewport and layout of a
// view, the template text, the text styles, and the geometry of a text's box in its view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tfam/AnnotationRichText.h"
#include "vexa/Element.h"
#include "vexa/Geometry.h"
#include "vexa/Parameters.h"

namespace vexa {
class IDocument;
class IDrawingLayout;
class IDrawingViewport;
class IModelView;
class IUiDocument;
class IUiView;
}  // namespace vexa

namespace tfam {

/*! What a text style holds. Heights are paper units. */
struct TextStyleData {
    std::wstring name = L"默认";
    double fontHeight = 3.5;
    double widthFactor = 1;
    std::wstring firstFontName = L"宋体";
    std::wstring secondFontName = L"宋体";
};

/*! A text style: an element of the document, saved with it. */
class TextStyle : public vexa::ElementOf<TextStyle> {
public:
    static constexpr const wchar_t* KindName = L"RichTextStyle";
    TextStyle();
    // A new style in the document's open transaction; null for no document.
    static TextStyle* Create(vexa::IDocument* pDocument, const TextStyleData& data);
    const TextStyleData& GetData() const { return m_data; }
    double GetFontHeight() const { return m_data.fontHeight; }
    double GetWidthFactor() const { return m_data.widthFactor; }
    // The element the style's texts name as their owner: the style itself.
    vexa::ElementId GetOwnerElementId() const { return GetElementId(); }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    TextStyleData m_data;
};

class TextStyleManager {
public:
    // Null for no document.
    static TextStyleManager* Get(vexa::IDocument* pDocument);
    TextStyle* GetTextStyle(const vexa::ElementId& id) const;

private:
    vexa::IDocument* m_pDocument = nullptr;
};

/*! Gives each text style its graphics style; records the styles it was given. */
class ITextGraphicsStyleManager {
public:
    static ITextGraphicsStyleManager* Get(vexa::IDocument* pDocument);
    bool AddTextStyle(const TextStyle* pStyle);
    const std::vector<vexa::ElementId>& GetStyledIds() const { return m_styled; }

private:
    std::vector<vexa::ElementId> m_styled;
};

/*! The custom data of a text's style parameter: the style's id. */
class ITextStyleCustomData : public vexa::IObject {
public:
    explicit ITextStyleCustomData(const vexa::ElementId& styleId) : m_styleId(styleId) {}
    const vexa::ElementId& GetTextStyleId() const { return m_styleId; }

private:
    vexa::ElementId m_styleId;
};

/*! The parameter customizer of a rich text: its frame settings. */
class TextParametersCustomizer : public vexa::IObject {
public:
    explicit TextParametersCustomizer(const IAnnotationRichText* pText) : m_pText(pText) {}
    double GetFrameGap() const { return m_pText ? m_pText->GetFrameGap() : 0; }
    bool GetFrameVisible() const { return m_pText && m_pText->IsFrameVisible(); }

private:
    const IAnnotationRichText* m_pText;
};

/*! The parameter behaviour of a rich text: its customizer, and its style parameter whose custom
    data names the style (the text's owner). */
class AnnotationTextParameterBehavior {
public:
    explicit AnnotationTextParameterBehavior(const IAnnotationRichText* pText) : m_customizer(pText), m_pText(pText) {}
    vexa::IObject* GetParametersCustomizer() { return &m_customizer; }
    // Null for a definition the text has no parameter of.
    vexa::OwnerPtr<vexa::IParameter> GetParameterByUid(const vexa::UniIdentity& uid) const;

private:
    TextParametersCustomizer m_customizer;
    const IAnnotationRichText* m_pText;
};

class AnnotationTextInterationUtil {
public:
    // The drawing viewport activated in the sheet the view shows; null for a model view.
    static vexa::IDrawingViewport* GetViewPortByUiView(vexa::IUiView* pView);
    // The layout holding the viewport; null when none does.
    static vexa::IDrawingLayout* GetDrawingLayoutByViewPort(vexa::IDocument* pDocument,
                                                            const vexa::IDrawingViewport* pViewport);
    // The UI view of the layout holding the viewport; null when none shows it.
    static vexa::IUiView* GetDrawingLayoutUiViewByViewPort(vexa::IUiDocument* pUiDocument,
                                                           const vexa::IDrawingViewport* pViewport);
    // The names (not paths) of the folder's files with the extension, in the order listed.
    static std::vector<std::wstring> GetFiles(const std::wstring& folder, const std::wstring& extension);
    /*! A template text of the view with a default style: hidden, transient (never saved), made
        in the open transaction; null for no view or model view. */
    static IAnnotationRichText* CreateTempAnnotationText(vexa::IUiView* pView);
};

class AnnotationTextUtil {
public:
    /*! The top-left corner of the text's box: its position (positioning types 0) moved inside by
        the left margin m3 and down by the top margin m1, margins in paper units. */
    static vexa::Vector3d GetTextPosition(const vexa::IModelView* pModelView, const IAnnotationRichText* pText,
                                          double m1, double m3);
    // The frame margins its frame gap gives, all four alike.
    static AnnotationTextMargins GetTextFrameMarginByParameter(const IAnnotationRichText* pText);
    static bool UpdateTextAreaFrameMargin(vexa::IDocument* pDocument, IAnnotationRichText* pText,
                                          const AnnotationTextMargins& margins);
    // The view's plane: through its work plane's origin, X to the right, Y up.
    static vexa::Coordinate3d GetPlaneCoordinate(const vexa::IModelView* pModelView, const vexa::IDocument* pDocument);
    static vexa::Vector2d ProjectPointByWorkPlane(const vexa::Coordinate3d& plane, const vexa::Vector3d& point);
    // The element as a rich text; null for another element.
    static IAnnotationRichText* GetAnnotationText(vexa::IElement* pElement);
    /*! The edits that hold the element (its lock entries); empty unless the testing API
        (SetEditLocks) filled them. */
    static std::vector<std::wstring> GetEditLocks(const vexa::IElement* pElement);
    static void SetEditLocks(const vexa::IElement* pElement, const std::vector<std::wstring>& locks);
    // The parameter behaviour of a rich text; null for another element.
    static std::unique_ptr<AnnotationTextParameterBehavior> GetParameterBehavior(const vexa::IElement* pElement);
};

}  // namespace tfam
