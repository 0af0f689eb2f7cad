#include "import/helper/FoundationHelper.h"

#include "vexa/Category.h"

namespace helper {

FoundationHelper* FoundationHelper::Get() {
    static FoundationHelper s_helper;
    return &s_helper;
}

void FoundationHelper::Init(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node xml,
                            RevitIdMap* pReferencePlaneMap, RevitIdMap* pSketchMap, RevitIdMap* pSketchPlaneMap,
                            RevitIdMap* pPath3DMap, RevitIdMap* pCurveMap, RevitIdMap* pProfileFamilyTypeMap) {
    m_pCategory = pCategory;
    m_pDocument = pDocument;
    m_xml = xml;
    m_pReferencePlaneMap = pReferencePlaneMap;
    m_pSketchMap = pSketchMap;
    m_pSketchPlaneMap = pSketchPlaneMap;
    m_pPath3DMap = pPath3DMap;
    m_pCurveMap = pCurveMap;
    m_pProfileFamilyTypeMap = pProfileFamilyTypeMap;
}

vexa::UniIdentity FoundationHelper::GetBuiltInCategoryByRevitName(const std::wstring& name) {
    namespace C = vexa::BuiltInCategoryUniIdentities;
    struct Row {
        const wchar_t* revitName;
        const vexa::UniIdentity& category;
    };
    static const Row kRows[] = {
        {L"OST_Walls", C::BICU_WALL},
        {L"OST_Windows", C::BICU_WINDOW},
        {L"OST_Doors", C::BICU_DOOR},
        {L"OST_Stairs", C::BICU_STAIR},
        {L"OST_Columns", C::BICU_COLUMN},
        {L"OST_StructuralColumns", C::BICU_COLUMN},
        {L"OST_BeamAnalytical", C::BICU_BEAM},
        {L"OST_Roofs", C::BICU_ROOF},
        {L"OST_Floors", C::BICU_FLOOR},
        {L"OST_Railings", C::BICU_RAILING},
        {L"OST_GenericModel_Line", C::BICU_LINE_FAMILY},
        {L"OST_DuctFitting_Elbow", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_DuctFitting_Tee", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_DuctFitting_Cross", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_DuctFitting_Transition", C::BICU_AIR_PIPE_FITTINGS},
        {L"OST_ProfileFamilies", C::BICU_PROFILE},
    };
    for (const Row& row : kRows)
        if (name == row.revitName) return row.category;
    return C::BICU_POINT_FAMILY;
}

}  // namespace helper
