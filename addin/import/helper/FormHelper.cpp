/*
 * Turns form nodes of the import XML into sketch curves and builds solids from the finished
 * sketches. The curve methods hand the drawing itself to the foundation helper; the creators take
 * only element ids, so the sketches and paths must be filled first. Each creator checks its
 * inputs, asks the host for the form and then switches off the sketches and path it used. The new
 * form is returned without being entered in the form map. All methods work on the pointers last
 * given to Init, which therefore has to run before them.
 */
#include "import/helper/FormHelper.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"

using namespace vexa;

namespace helper {

namespace {

// Turns a failed creation, a null element, into a default id, which ConvertPath3D then drops with
// its IsValid test.
ElementId IdOf(const IElement* pElement) { return pElement ? pElement->GetElementId() : ElementId(); }

}  // namespace

// The static local is built on the first call and lives until the process ends. Its pointers stay
// null until Init and keep their old values between imports, so Init has to run again for each
// one.
FormHelper* FormHelper::Get() {
    static FormHelper s_helper;
    return &s_helper;
}

// The XML node is a pugixml handle and does not keep its document alive, so the loaded document
// has to outlive the import, as do the objects behind the three pointers.
void FormHelper::Init(IDocument* pDocument, pugi::xml_node xml, RevitIdMap* pFormMap,
                      FoundationHelper* pFoundationHelper) {
    m_pDoc = pDocument;
    m_xml = xml;
    m_pFormMap = pFormMap;
    m_pFoundationHelper = pFoundationHelper;
}

// Passes every child element on together with the wanted name; no name is compared here. Without a
// foundation helper nothing is drawn, and both callers still return true.
void FormHelper::ConvertChildren(const pugi::xml_node& node, const std::wstring& name, const ElementId& sketchId,
                                 const ElementId& sketchPlaneId) {
    if (!m_pFoundationHelper) return;
    importXml::ForEachElement(node, [&](const pugi::xml_node& child) {
        m_pFoundationHelper->ConvertProfileNode(child, name, sketchId, sketchPlaneId);
    });
}

bool FormHelper::ConvertProfiles(const pugi::xml_node& node, const ElementId& sketchId, const ElementId& sketchPlaneId) {
    ConvertChildren(node, L"Profile", sketchId, sketchPlaneId);
    return true;
}

bool FormHelper::ConvertPaths(const pugi::xml_node& node, const ElementId& sketchId, const ElementId& sketchPlaneId) {
    ConvertChildren(node, L"Path", sketchId, sketchPlaneId);
    return true;
}

// Unlike ConvertProfiles, this picks the children itself, so one form node can hold outlines for
// several sketches. With expected id 42, a child whose attribute reads "42" is drawn and one
// reading "43" is passed over. True does not mean that something was drawn: no match also ends in
// true.
bool FormHelper::ConvertProfile(const pugi::xml_node& node, const std::wstring& attributeName, int64_t expectedValue,
                                const ElementId& sketchId, const ElementId& sketchPlaneId) {
    const auto* pSketchPlane = m_pDoc ? dynamic_cast<const tfam::FamSketchPlane*>(m_pDoc->GetElement(sketchPlaneId))
                                      : nullptr;
    // The plane is fetched only for this check; the drawing call below gets the id.
    UI_WARN_AND_RETURN_UNLESS(pSketchPlane && m_pFoundationHelper, false, L"pSketchPlane为空");
    // The node is read through narrow attribute names, so the wide name is converted once before
    // the loop.
    const std::string attribute = StringUtil::ToString(attributeName);
    for (pugi::xml_node child = node.child("Profile"); child; child = child.next_sibling("Profile")) {
        const std::wstring value = importXml::Text(child, attribute.c_str());
        // Empty text is ruled out before the conversion, so a missing attribute cannot match by
        // whatever number empty text reads as.
        if (value.empty() || importXml::Int64(value) != expectedValue) continue;
        m_pFoundationHelper->ConvertProfileNode(child, L"Profile", sketchId, sketchPlaneId);
    }
    return true;
}

// Works on two levels: the outer pass picks the path containers, the inner one their curves.
// Elements of other kinds leave the id invalid and are skipped.
bool FormHelper::ConvertPath3D(const pugi::xml_node& node, const ElementId& pathId) {
    if (!m_pFoundationHelper) return true;
    // The map belongs to the foundation helper, so curves drawn here can be found by their package
    // ids wherever that map is used.
    RevitIdMap* pCurveMap = m_pFoundationHelper->GetCurveMap();
    importXml::ForEachElement(node, [&](const pugi::xml_node& child) {
        const std::string name = child.name();
        if (name != "Path3D" && name != "PathSelected") return;
        importXml::ForEachElement(child, [&](const pugi::xml_node& element) {
            const std::string kind = element.name();
            ElementId curveId;
            if (kind == "Line") curveId = IdOf(m_pFoundationHelper->Create3DSketchLine(element, pathId));
            else if (kind == "Arc") curveId = IdOf(m_pFoundationHelper->Create3DSketchArc(element, pathId));
            // Only curves that were really created are entered. emplace does not overwrite, so an
            // id met a second time leaves the first entry in place.
            if (curveId.IsValid() && pCurveMap) pCurveMap->emplace(importXml::Int64(element, "id"), curveId);
        });
    });
    return true;
}

// CreateRevolution passes the host no separate axis, only the sketch, so the axis has to be drawn
// into that sketch before the form is created.
bool FormHelper::CreateRevolutionAxis(const pugi::xml_node& modelLineNode, const ElementId& sketchId,
                                      const ElementId& sketchPlaneId) {
    if (m_pFoundationHelper) m_pFoundationHelper->Create2DSketchLineAsAxis(modelLineNode, sketchId, sketchPlaneId);
    return true;
}

// Needs a document set by Init, since the pointer is used unchecked; the creators test it before
// they get here. The cast to the common sketch base lets one call serve both sketches and 3D
// paths.
void FormHelper::SwitchOff(const ElementId& id) const {
    auto* pBase = dynamic_cast<tfam::FamSketchBase*>(m_pDoc->GetElement(id));
    if (pBase) pBase->SetSwitchedOn(false);
}

// The plane id is only checked for validity; the host gets the sketch and the two offsets.
tfam::FamExtrusion* FormHelper::CreateExtrusion(double startOffset, double endOffset, const ElementId& sketchId,
                                                const ElementId& sketchPlaneId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(sketchId.IsValid(), nullptr, L"sketchId无效");
    UI_WARN_AND_RETURN_UNLESS(sketchPlaneId.IsValid(), nullptr, L"sketchPlaneId无效");
    tfam::FamExtrusion* pExtrusion = tfam::FamExtrusion::Create(m_pDoc, sketchId, startOffset, endOffset);
    // Comes after Create, so the sketch is still switched on while the host builds the form. It
    // also runs when Create returned null.
    SwitchOff(sketchId);
    return pExtrusion;
}

tfam::FamBlend* FormHelper::CreateBlend(double bottomOffset, double topOffset, const ElementId& bottomSketchId,
                                        const ElementId& topSketchId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(bottomSketchId.IsValid(), nullptr, L"bottomSketchId无效");
    UI_WARN_AND_RETURN_UNLESS(topSketchId.IsValid(), nullptr, L"topSketchId无效");
    // The form is created with the provisional offsets 0 and 500, and the real ones are set below.
    // For a blend from -100 to 250, it first spans 0 to 500 and then gets start -100 and end 250.
    tfam::FamBlend* pBlend = tfam::FamBlend::Create(m_pDoc, topSketchId, bottomSketchId, 0.0, 500.0);
    SwitchOff(bottomSketchId);
    SwitchOff(topSketchId);
    if (pBlend) {
        pBlend->SetStartOffset(bottomOffset);
        pBlend->SetEndOffset(topOffset);
    }
    return pBlend;
}

// Both angles go to the host unchanged, so the caller has to supply them in the unit the host
// expects.
tfam::FamRevolution* FormHelper::CreateRevolution(double startAngle, double endAngle, const ElementId& sketchId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(sketchId.IsValid(), nullptr, L"sketchId无效");
    tfam::FamRevolution* pRevolution = tfam::FamRevolution::Create(m_pDoc, sketchId, startAngle, endAngle);
    SwitchOff(sketchId);
    return pRevolution;
}

// The path may be a sketch or a 3D path, as SwitchOff handles both.
tfam::FamSweep* FormHelper::CreateSweep(const ElementId& pathId, const ElementId& profileSketchId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(pathId.IsValid(), nullptr, L"pathSketchId无效");
    UI_WARN_AND_RETURN_UNLESS(profileSketchId.IsValid(), nullptr, L"profileSketchId无效");
    tfam::FamSweep* pSweep = tfam::FamSweep::Create(m_pDoc, pathId, profileSketchId, 0,
                                                    tfam::SweepProfilePlaneLocationTypes::AtCurveMiddle);
    SwitchOff(pathId);
    SwitchOff(profileSketchId);
    return pSweep;
}

tfam::FamSweptLoft* FormHelper::CreateSweptBlend(const ElementId& pathId, const ElementId& bottomSketchId,
                                                 const ElementId& topSketchId) {
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, nullptr, L"m_pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(pathId.IsValid(), nullptr, L"pathSketchId无效");
    UI_WARN_AND_RETURN_UNLESS(bottomSketchId.IsValid(), nullptr, L"bottomSketchId无效");
    UI_WARN_AND_RETURN_UNLESS(topSketchId.IsValid(), nullptr, L"topSketchId无效");
    // The host call takes the path last, while this method takes it first. All three are plain
    // ElementIds, so the compiler would not notice a swap.
    tfam::FamSweptLoft* pSweptBlend = tfam::FamSweptLoft::Create(m_pDoc, bottomSketchId, topSketchId, pathId);
    SwitchOff(pathId);
    SwitchOff(bottomSketchId);
    SwitchOff(topSketchId);
    return pSweptBlend;
}

}  // namespace helper
