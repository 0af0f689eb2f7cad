// Ties parameters of imported elements to family parameters of the document.
#pragma once

namespace vexa {
class IDocument;
}

namespace helper {

/*! One per process, pointed at the document of the import whose sections run next. */
class AssociatedParameterHelper {
public:
    static AssociatedParameterHelper* Get();
    void Init(vexa::IDocument* pDocument) { m_pDocument = pDocument; }
    vexa::IDocument* GetDocument() const { return m_pDocument; }

private:
    AssociatedParameterHelper() = default;
    vexa::IDocument* m_pDocument = nullptr;
};

}  // namespace helper
