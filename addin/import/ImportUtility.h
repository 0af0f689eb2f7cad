// Routines every part of the importer shares: the conversion log, point texts, the text
// splitter and the parallelism test.
#pragma once

#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class IDocument;

class ImportUtility {
public:
    // The conversion log's channel and special file.
    static constexpr const wchar_t* kLogChannel = L"Revit转TRAX";

    // Appends the line to the conversion log exactly as given.
    static void WriteImportLogLine(const std::wstring& line);
    // "x,y,z" (blanks around each number allowed); (0, 0, 0) and a warning unless three parts.
    static Vector3d String2Point(const wchar_t* text);
    // n delimiters give n + 1 parts, empty ones included.
    static std::vector<std::wstring> SplitByDelimiter(const std::wstring& text, const std::wstring& delimiter);
    /*! Whether two sketch lines or reference planes are parallel (a line to a plane: it lies
        along the plane). False, with the flag false, when the pair cannot be judged. */
    static bool AreElementsParallel(IDocument* pDocument, const ElementId& a, const ElementId& b, bool& isParallel);
};

}  // namespace vexa
