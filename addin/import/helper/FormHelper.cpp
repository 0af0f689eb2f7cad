#include "import/helper/FormHelper.h"

namespace helper {

FormHelper* FormHelper::Get() {
    static FormHelper s_helper;
    return &s_helper;
}

void FormHelper::Init(vexa::IDocument* pDocument, pugi::xml_node xml, RevitIdMap* pFormMap,
                      FoundationHelper* pFoundationHelper) {
    m_pDoc = pDocument;
    m_xml = xml;
    m_pFormMap = pFormMap;
    m_pFoundationHelper = pFoundationHelper;
}

}  // namespace helper
