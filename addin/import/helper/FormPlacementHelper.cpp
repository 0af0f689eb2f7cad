#include "import/helper/FormPlacementHelper.h"

FormPlacementHelper* FormPlacementHelper::Get() {
    static FormPlacementHelper s_helper;
    return &s_helper;
}

void FormPlacementHelper::Init(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node xml,
                               helper::FoundationHelper* pFoundationHelper) {
    m_pCategory = pCategory;
    m_pDocument = pDocument;
    m_xml = xml;
    m_pFoundationHelper = pFoundationHelper;
}
