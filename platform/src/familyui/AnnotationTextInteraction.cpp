/*
 * Stores text styles as document elements, creates and measures annotation text, and finds the way
 * between UI views, sheet layouts and viewports. A text refers to its style through its owner id,
 * which CreateTempAnnotationText sets and the parameter behavior reads back. The style managers
 * are kept per document and the edit locks per element, in static maps keyed by pointer. The
 * lookups return borrowed pointers, and null when a link in the chain is missing.
 */
#include "tfam/AnnotationTextInteraction.h"

#include <algorithm>
#include <map>

#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace tfam {

VEXA_REGISTER_ELEMENT_KIND(TextStyle);

TextStyle::TextStyle() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_DIMENSION_TEXT) {}

// The data is filled in before the document takes ownership, so the style is never in the document
// with default values. The returned pointer is borrowed.
TextStyle* TextStyle::Create(vexa::IDocument* pDocument, const TextStyleData& data) {
    if (!pDocument) return nullptr;
    vexa::OwnerPtr<TextStyle> opStyle = vexa::NewOwnerPtr<TextStyle>();
    opStyle->m_data = data;
    return pDocument->AddElementOf(std::move(opStyle));
}

void TextStyle::WriteFields(pugi::xml_node& node) const {
    vexa::ElementXml::WriteText(node, "styleName", m_data.name);
    vexa::ElementXml::WriteDouble(node, "fontHeight", m_data.fontHeight);
    vexa::ElementXml::WriteDouble(node, "widthFactor", m_data.widthFactor);
    vexa::ElementXml::WriteText(node, "firstFont", m_data.firstFontName);
    vexa::ElementXml::WriteText(node, "secondFont", m_data.secondFontName);
}

// The names must match those in WriteFields. Reading stops at the first field that fails, and the
// fields before it have then already been overwritten.
bool TextStyle::ReadFields(const vexa::ElementXml::Reader& node) {
    return vexa::ElementXml::ReadText(node, "styleName", m_data.name) &&
           vexa::ElementXml::ReadDouble(node, "fontHeight", m_data.fontHeight) &&
           vexa::ElementXml::ReadDouble(node, "widthFactor", m_data.widthFactor) &&
           vexa::ElementXml::ReadText(node, "firstFont", m_data.firstFontName) &&
           vexa::ElementXml::ReadText(node, "secondFont", m_data.secondFontName);
}

TextStyleManager* TextStyleManager::Get(vexa::IDocument* pDocument) {
    if (!pDocument) return nullptr;
    static std::map<vexa::IDocument*, TextStyleManager> s_managers;
    // The first request for a document creates its manager. Map entries do not move when others
    // are added, so a returned pointer stays valid while its entry exists. A new entry does not
    // know its document, hence the assignment below.
    TextStyleManager& manager = s_managers[pDocument];
    manager.m_pDocument = pDocument;
    return &manager;
}

TextStyle* TextStyleManager::GetTextStyle(const vexa::ElementId& id) const {
    // The cast makes an id of some other kind of element give null, just like an unknown id.
    return m_pDocument ? dynamic_cast<TextStyle*>(m_pDocument->GetElement(id)) : nullptr;
}

ITextGraphicsStyleManager* ITextGraphicsStyleManager::Get(vexa::IDocument* pDocument) {
    if (!pDocument) return nullptr;
    static std::map<vexa::IDocument*, ITextGraphicsStyleManager> s_managers;
    return &s_managers[pDocument];
}

bool ITextGraphicsStyleManager::AddTextStyle(const TextStyle* pStyle) {
    if (!pStyle) return false;
    // Keeps the id and not the pointer, so the list does not depend on the style's lifetime.
    // Adding the same style twice stores its id twice.
    m_styled.push_back(pStyle->GetElementId());
    return true;
}

vexa::OwnerPtr<vexa::IParameter> AnnotationTextParameterBehavior::GetParameterByUid(const vexa::UniIdentity& uid) const {
    // Answers for the text style alone; any other uid gives null.
    if (!m_pText || uid != vexa::GetParamDef_RichTextStyleBuiltInParameter()) return nullptr;
    const vexa::ParameterDefinition definition(L"文字样式", -135, uid, vexa::ParameterStorageType::Int,
                                               vexa::UniIdentity());
    vexa::OwnerPtr<vexa::IParameter> opParameter = vexa::NewOwnerPtr<vexa::IParameter>(definition, false);
    // The style is the text's owner, so its id serves as the value and is repeated in the custom
    // data. The parameter is built anew on each call and shows the owner at that moment.
    opParameter->SetValueAsInt(m_pText->GetOwnerId().AsInt64());
    opParameter->SetCustomData(std::make_shared<ITextStyleCustomData>(m_pText->GetOwnerId()));
    return opParameter;
}

namespace {

// The layout a sheet view shows; null for any other view.
vexa::IDrawingLayout* LayoutOfView(const vexa::IUiView* pView) {
    const vexa::IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    if (!pModelView || pModelView->GetViewKind() != vexa::ModelViewKind_DrawingLayout) return nullptr;
    vexa::IDrawingLayoutManager* pManager = vexa::IDrawingLayoutManager::Get(pModelView->GetDocument(), nullptr);
    return pManager ? pManager->GetLayout(pModelView) : nullptr;
}

// Compares by identity, so a viewport with equal contents is no match. The layout must not be
// null.
bool HoldsViewport(const vexa::IDrawingLayout* pLayout, const vexa::IDrawingViewport* pViewport) {
    const std::vector<vexa::IDrawingViewport*> viewports = pLayout->GetViewports();
    return std::find(viewports.begin(), viewports.end(), pViewport) != viewports.end();
}

}  // namespace

vexa::IDrawingViewport* AnnotationTextInterationUtil::GetViewPortByUiView(vexa::IUiView* pView) {
    vexa::IDrawingLayout* pLayout = LayoutOfView(pView);
    return pLayout ? pLayout->GetActivatedViewport() : nullptr;
}

vexa::IDrawingLayout* AnnotationTextInterationUtil::GetDrawingLayoutByViewPort(vexa::IDocument* pDocument,
                                                                            const vexa::IDrawingViewport* pViewport) {
    if (!pDocument || !pViewport) return nullptr;
    // Searches the document's layouts one after another and returns the first that holds the
    // viewport, so the cost grows with the number of sheets.
    for (vexa::IDrawingLayout* pLayout : pDocument->GetElementsOf<vexa::IDrawingLayout>())
        if (HoldsViewport(pLayout, pViewport)) return pLayout;
    return nullptr;
}

vexa::IUiView* AnnotationTextInterationUtil::GetDrawingLayoutUiViewByViewPort(vexa::IUiDocument* pUiDocument,
                                                                            const vexa::IDrawingViewport* pViewport) {
    if (!pUiDocument || !pViewport) return nullptr;
    vexa::IDrawingLayout* pLayout = GetDrawingLayoutByViewPort(pUiDocument->GetDbDocument(), pViewport);
    // This test matters to the loop below: LayoutOfView gives null for views that are not sheets,
    // and a null layout would match the first of them. Null is also returned when the sheet is not
    // open in any view.
    if (!pLayout) return nullptr;
    for (vexa::IUiView* pView : pUiDocument->GetAllUiViews())
        if (LayoutOfView(pView) == pLayout) return pView;
    return nullptr;
}

std::vector<std::wstring> AnnotationTextInterationUtil::GetFiles(const std::wstring& folder,
                                                                 const std::wstring& extension) {
    std::vector<std::wstring> names;
    for (const std::wstring& path : vexa::FileUtility::GetFiles(folder, extension)) {
        // Accepts both kinds of separator and cuts after the last one, so fonts/cad/a.shx becomes
        // a.shx. A path without a separator is kept whole.
        const size_t slash = path.find_last_of(L"/\\");
        names.push_back(slash == std::wstring::npos ? path : path.substr(slash + 1));
    }
    return names;
}

IAnnotationRichText* AnnotationTextInterationUtil::CreateTempAnnotationText(vexa::IUiView* pView) {
    vexa::IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    vexa::IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument) return nullptr;
    vexa::OwnerPtr<TextStyle> opStyle = vexa::NewOwnerPtr<TextStyle>();
    // The style is marked transient before it is added, and it has to be added before the text,
    // which needs its element id as owner.
    opStyle->SetTransient(true);
    TextStyle* pStyle = pDocument->AddElementOf(std::move(opStyle));
    if (!pStyle) return nullptr;
    AnnotationTextInput input;
    input.pDocument = pDocument;
    input.modelViewId = pModelView->GetElementId();
    input.ownerId = pStyle->GetElementId();
    input.height = pStyle->GetFontHeight();
    // The area starts out one font height wide, so text height and area width both follow the
    // default style.
    input.areaWidth = pStyle->GetFontHeight();
    input.fitType = 0;
    IAnnotationRichText* pText = IAnnotationRichText::Create(input, false, true);
    // The text starts hidden, so the caller has to make it visible when it should appear.
    if (pText) pText->GetStatus()->SetIsVisible(false);
    return pText;
}

vexa::Vector3d AnnotationTextUtil::GetTextPosition(const vexa::IModelView* pModelView, const IAnnotationRichText* pText,
                                                   double m1, double m3) {
    if (!pModelView || !pText) return vexa::Vector3d();
    // A scale of zero or less counts as 1, which avoids a division by zero. With scale 2, m1 = 10
    // and m3 = 20, the point moves 10 to the right and 5 down as seen in the view.
    const double scale = pModelView->GetViewScale() > 0 ? pModelView->GetViewScale() : 1;
    return pText->GetPosition() + pModelView->GetRightDirection().Normalized() * (m3 / scale) -
           pModelView->GetUpDirection().Normalized() * (m1 / scale);
}

AnnotationTextMargins AnnotationTextUtil::GetTextFrameMarginByParameter(const IAnnotationRichText* pText) {
    AnnotationTextMargins margins;
    if (!pText) return margins;
    // The one frame gap applies to all four sides. A null text gives the default margins.
    margins.top = margins.bottom = margins.left = margins.right = pText->GetFrameGap();
    return margins;
}

bool AnnotationTextUtil::UpdateTextAreaFrameMargin(vexa::IDocument* pDocument, IAnnotationRichText* pText,
                                                   const AnnotationTextMargins& margins) {
    // A text that belongs to another document is refused, so an edit cannot reach a document the
    // caller did not name.
    if (!pDocument || !pText || pText->GetDocument() != pDocument) return false;
    return pText->SetMargins(margins);
}

vexa::Coordinate3d AnnotationTextUtil::GetPlaneCoordinate(const vexa::IModelView* pModelView, const vexa::IDocument*) {
    if (!pModelView) return vexa::Coordinate3d();
    const vexa::Coordinate3d workPlane = vexa::ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView);
    // The origin comes from the work plane but the axes come from the view, so text coordinates
    // follow the screen even if the work plane is turned within it.
    return vexa::Coordinate3d(workPlane.GetOrigin(), pModelView->GetRightDirection().Normalized(),
                              pModelView->GetUpDirection().Normalized());
}

vexa::Vector2d AnnotationTextUtil::ProjectPointByWorkPlane(const vexa::Coordinate3d& plane, const vexa::Vector3d& point) {
    return plane.GetLocalPointXY(point);
}

IAnnotationRichText* AnnotationTextUtil::GetAnnotationText(vexa::IElement* pElement) {
    return dynamic_cast<IAnnotationRichText*>(pElement);
}

namespace {
// The elements serve only as keys and are not dereferenced here. The map is created on first use,
// which makes it independent of the order in which static objects are set up.
std::map<const vexa::IElement*, std::vector<std::wstring>>& EditLocks() {
    static std::map<const vexa::IElement*, std::vector<std::wstring>> s_locks;
    return s_locks;
}
}  // namespace

std::vector<std::wstring> AnnotationTextUtil::GetEditLocks(const vexa::IElement* pElement) {
    // Looks up with find, so asking about an element does not create an entry for it. The result
    // is a copy, and changing it does not change the locks.
    auto it = EditLocks().find(pElement);
    return it == EditLocks().end() ? std::vector<std::wstring>() : it->second;
}

void AnnotationTextUtil::SetEditLocks(const vexa::IElement* pElement, const std::vector<std::wstring>& locks) {
    // Setting an empty list removes the entry, so the map holds only elements with locks.
    // Otherwise the new list replaces the old one and is not merged with it.
    if (locks.empty()) EditLocks().erase(pElement);
    else EditLocks()[pElement] = locks;
}

std::unique_ptr<AnnotationTextParameterBehavior> AnnotationTextUtil::GetParameterBehavior(const vexa::IElement* pElement) {
    const auto* pText = dynamic_cast<const IAnnotationRichText*>(pElement);
    // The behavior works on the text through a pointer, so it must not be used after the text is
    // gone.
    return pText ? std::make_unique<AnnotationTextParameterBehavior>(pText) : nullptr;
}

}  // namespace tfam
