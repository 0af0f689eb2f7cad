// Locks the imported straight sketch lines to the reference planes they lie on.
#pragma once

#include <pugixml.hpp>

#include "vexa/Core.h"

namespace vexa {
class IDocument;
}
namespace helper {
class FoundationHelper;
class FormHelper;
class DimensionHelper;
}  // namespace helper

namespace foundation {

/*! Adds an alignment between each straight 2D sketch line of the curve map and each mapped
    reference plane that holds both its ends, unless a dimension of the package relates the line to
    a parallel plane, or the plane lies parallel to the line's own sketch plane. */
class AlignOnModelLineReferencePlaneChecker {
public:
    AlignOnModelLineReferencePlaneChecker(vexa::IDocument* pDocument, pugi::xml_node xml,
                                          helper::FoundationHelper* pFoundationHelper, helper::FormHelper* pFormHelper,
                                          helper::DimensionHelper* pDimensionHelper)
        : m_pDocument(pDocument), m_xml(xml), m_pFoundationHelper(pFoundationHelper), m_pFormHelper(pFormHelper),
          m_pDimensionHelper(pDimensionHelper) {}

    void Do();

private:
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pFoundationHelper;
    helper::FormHelper* m_pFormHelper;
    helper::DimensionHelper* m_pDimensionHelper;
};

}  // namespace foundation
