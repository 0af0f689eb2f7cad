// Reads the view-state file "DocSettings.xml" of a document: which model view was current.
#pragma once

#include <vector>

#include "vexa/Core.h"

namespace vexa {

class IUiDocument;

class UIDocViewConfig {
public:
    explicit UIDocViewConfig(IUiDocument* pUIDoc) : m_pUIDoc(pUIDoc) {}

    // True when the file was found and read; the id read is then GetCurModelViewId (possibly invalid).
    bool ReadDocumentState();
    ElementId GetCurModelViewId() const { return m_curModelViewId; }

    /*! The view to open: the remembered one when it is one of the listed model views, else the
        first listed. The list must not be empty. */
    static ElementId ChooseModelView(IUiDocument* pUIDoc, const std::vector<ElementId>& modelViewIds);

private:
    ElementId m_curModelViewId = ElementId::InvalidID;
    IUiDocument* m_pUIDoc;
};

}  // namespace vexa
