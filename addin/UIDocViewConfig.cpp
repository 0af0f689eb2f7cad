/*
 * Finds the view settings saved with a document and picks the model view to open from them.
 * ChooseModelView makes a temporary reader, lets it load the file and checks the remembered id
 * against the views that exist; every doubt ends at the first listed view.
 */
#include "UIDocViewConfig.h"

#include <algorithm>
#include <pugixml.hpp>

#include "AddinCommon.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Ui.h"

namespace vexa {

bool UIDocViewConfig::ReadDocumentState() {
    UI_WARN_AND_RETURN_UNLESS(m_pUIDoc, false, L"m_pUIDoc为空");
    IDocument* pDoc = m_pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");

    // The custom data place is tried first and the family directory second; a document with
    // neither file is an ordinary case and gives false without a warning.
    std::wstring path = DocumentPathUtils::GetCustomDataFilePath(pDoc, L"Config", L"DocSettings.xml");
    if (!FileInfo(path).Exists()) {
        path = FilePath::Combine(DocumentPathUtils::GetFamilyDirectoryPath(pDoc), L"DocSettings.xml");
        if (!FileInfo(path).Exists()) return false;
    }

    pugi::xml_document xml;
    UI_WARN_AND_RETURN_UNLESS(xml.load_file(StringUtil::ToString(path).c_str()), false, L"load_file失败");

    const pugi::xpath_node docState = xml.select_node((std::string("ConfigRoot") + "/" + "DocState").c_str());
    const std::wstring text = pugi::as_wide(docState.node().child_value("CurrentView"));
    // A leading number counts even when other characters follow it.
    int64_t id = 0;
    // With no number in the text the member keeps its value and the read still returns true, so
    // the caller has to check the id itself.
    if (StringUtil::ParseInt64(text, id) != StringUtil::NumberParse::None) m_curModelViewId = ElementId(id);
    return true;
}

ElementId UIDocViewConfig::ChooseModelView(IUiDocument* pUIDoc, const std::vector<ElementId>& modelViewIds) {
    // Checked first, because the fallbacks below call front(), which is undefined on an empty
    // list.
    if (modelViewIds.empty()) return ElementId::InvalidID;
    UIDocViewConfig config(pUIDoc);
    if (!config.ReadDocumentState()) return modelViewIds.front();
    const ElementId remembered = config.GetCurModelViewId();
    if (remembered.AsInt64() < 0) return modelViewIds.front();
    const bool listed = std::find(modelViewIds.begin(), modelViewIds.end(), remembered) != modelViewIds.end();
    // With views {5, 8}, a remembered 8 opens 8, while a remembered 7 is not listed and opens 5.
    return listed ? remembered : modelViewIds.front();
}

}  // namespace vexa
