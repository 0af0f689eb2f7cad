/*
 * Shared helpers without state of their own: log output, text splitting, point parsing and a
 * parallelism test. The test first reduces each element to a direction or a normal through the two
 * local lookups, then compares those vectors.
 */
#include "import/ImportUtility.h"

#include <string_view>

#include "AddinCommon.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/ModelElements.h"

namespace vexa {
namespace {

// The direction of a 2D sketch line, when the id names one.
bool LineDirection(const IDocument* pDocument, const ElementId& id, Vector3d& direction) {
    // dynamic_cast turns a null pointer into null, so an id without an element and an element of
    // another kind both end in false, with the direction left as it was.
    const auto* pLine = dynamic_cast<const tfam::Fam2DSketchLine*>(DocUtil::GetElement(pDocument, id));
    if (!pLine) return false;
    direction = pLine->GetDirection();
    return true;
}

bool PlaneNormal(const IDocument* pDocument, const ElementId& id, Vector3d& normal) {
    const auto* pPlane = dynamic_cast<const IReferencePlane*>(DocUtil::GetElement(pDocument, id));
    if (!pPlane) return false;
    normal = pPlane->GetNormal();
    return true;
}

}  // namespace

void ImportUtility::WriteImportLogLine(const std::wstring& line) {
    LogManager::LogWriter* pWriter = LogManager::Get()->CreateOrGetForWrite(L"", kLogChannel, false);
    // Without a writer the line is dropped silently, so logging does not interrupt a conversion.
    if (!pWriter) return;
    pWriter->DumpLineToSpecialFile(kLogChannel, line, false, false);
}

std::vector<std::wstring> ImportUtility::SplitByDelimiter(const std::wstring& text, const std::wstring& delimiter) {
    std::vector<std::wstring> parts;
    if (delimiter.empty()) return {text};
    // The appended delimiter closes the last part, so it needs no special case: "a,b" becomes
    // "a,b," and gives "a" and "b", and an empty text gives one empty part.
    const std::wstring whole = text + delimiter;
    size_t start = 0;
    while (start < whole.size()) {
        const size_t at = whole.find(delimiter, start);
        parts.push_back(whole.substr(start, at - start));
        start = at + delimiter.size();
    }
    return parts;
}

Vector3d ImportUtility::String2Point(const wchar_t* text) {
    // The parts SplitByDelimiter(text, L",") gives, found without copying the whole text.
    const std::wstring_view view(text ? text : L"");
    const size_t first = view.find(L',');
    // Without a first comma the second search is skipped, as npos + 1 would wrap to 0 and start
    // over.
    const size_t second = first == std::wstring_view::npos ? first : view.find(L',', first + 1);
    if (second == std::wstring_view::npos || view.find(L',', second + 1) != std::wstring_view::npos) {
        UI_WARN(L"点的格式不对");
        return Vector3d();
    }
    // For "1,25,3" the commas are at 1 and 4, so the middle part starts at 2 and is 4 - 1 - 1 = 2
    // characters long.
    const std::wstring_view parts[3] = {view.substr(0, first), view.substr(first + 1, second - first - 1),
                                        view.substr(second + 1)};
    double xyz[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) StringUtil::ParseDouble(std::wstring(parts[i]), xyz[i]);
    return Vector3d(xyz[0], xyz[1], xyz[2]);
}

// The return value says whether the pair could be judged, the flag what the judgement was; callers
// need both to tell "not parallel" from "unknown".
bool ImportUtility::AreElementsParallel(IDocument* pDocument, const ElementId& a, const ElementId& b,
                                        bool& isParallel) {
    isParallel = false;
    Vector3d lineA, lineB, normalA, normalB;
    const bool aIsLine = LineDirection(pDocument, a, lineA);
    const bool bIsLine = LineDirection(pDocument, b, lineB);
    if (aIsLine && bIsLine) {
        isParallel = Vector3dUtils::IsParallel(lineA, lineB, Constants::DOUBLE_EPS);
        return true;
    }
    const bool aIsPlane = PlaneNormal(pDocument, a, normalA);
    const bool bIsPlane = PlaneNormal(pDocument, b, normalB);
    // A line is parallel to a plane when it runs at a right angle to the plane's normal.
    if (aIsLine && bIsPlane) {
        isParallel = Vector3dUtils::IsPerpendicular(lineA, normalB, Constants::DOUBLE_EPS);
        return true;
    }
    // The mirrored case, with the line second. Two lines were handled above, so anything but a
    // plane as the first element cannot be judged.
    if (bIsLine) {
        if (!aIsPlane) return false;
        isParallel = Vector3dUtils::IsPerpendicular(lineB, normalA, Constants::DOUBLE_EPS);
        return true;
    }
    if (aIsPlane && bIsPlane) {
        // Two planes are parallel when their normals are.
        isParallel = Vector3dUtils::IsParallel(normalA, normalB, Constants::DOUBLE_EPS);
        return true;
    }
    return false;
}

}  // namespace vexa
