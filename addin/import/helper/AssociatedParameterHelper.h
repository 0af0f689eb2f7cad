// Ties parameters of imported elements to family parameters of the document.
#pragma once

#include <string>

#include "vexa/Guid.h"

namespace vexa {
class IDocument;
class IElement;
}  // namespace vexa

namespace helper {

/*! One per process, pointed at the document of the import whose sections run next. */
class AssociatedParameterHelper {
public:
    static AssociatedParameterHelper* Get();
    void Init(vexa::IDocument* pDocument) { m_pDocument = pDocument; }
    vexa::IDocument* GetDocument() const { return m_pDocument; }

    /*! Binds the element's parameter of that name to the family parameter of that name: the first
        pair in the family's order, then the element's; names compare exactly. A binding the
        parameter has already gives way. True when bound. */
    bool SetAssociatedParameter(vexa::IElement* pElement, const std::wstring& familyParameterName,
                                const std::wstring& elementParameterName);
    /*! Binds the element's built-in parameter to the first family parameter of that name; false,
        changing nothing, when that parameter is bound already. */
    bool SetAssociatedParameter(vexa::IElement* pElement, const std::wstring& familyParameterName,
                                const vexa::UniIdentity& builtInParameter);

private:
    AssociatedParameterHelper() = default;
    vexa::IDocument* m_pDocument = nullptr;
};

}  // namespace helper
