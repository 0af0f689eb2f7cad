/*
 * Maps the levels of a package to reference planes, with a strategy chosen by the family's
 * category: beams and columns rely on planes that the template already has, other families may get
 * new ones. The factory picks the strategy, and the section loop passes it one level at a time and
 * counts the successes. A plane's id then goes into the helper's reference-plane map, where it can
 * be found by the level's id. A level that fails does not stop the ones after it.
 */
#include "import/foundation/level/LevelConverter.h"

#include <cmath>
#include <functional>
#include <unordered_map>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace foundation {
namespace level {

namespace {

namespace C = BuiltInCategoryUniIdentities;
// Heights closer to 0 than this count as the zero level.
constexpr double kEps = Constants::DOUBLE_EPS;
// What a reference plane made for a level is for.
constexpr int kHeightPlaneProperty = 2;

// The first reference plane of the document named with the translation of the text.
IReferencePlane* FirstPlaneNamed(IDocument* pDocument, const std::wstring& text) {
    // The name is translated before the comparison, because the planes carry names in the language
    // of the running host.
    const std::wstring name = CARVEL_TR(text);
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(pDocument, C::BICU_REFERENCE_PLANE, true)) {
        auto* pPlane = dynamic_cast<IReferencePlane*>(pElement);
        if (pPlane && pPlane->GetName() == name) return pPlane;
    }
    return nullptr;
}

// The first entry of a level id stays, since emplace does not overwrite. Without a helper or a map
// nothing is recorded, yet the callers still report success.
void Record(helper::FoundationHelper* pHelper, const pugi::xml_node& level, const IReferencePlane& plane) {
    if (RevitIdMap* pMap = pHelper ? pHelper->GetReferencePlaneMap() : nullptr)
        pMap->emplace(importXml::Int64(level, "id"), plane.GetElementId());
}

}  // namespace

bool BeamLevelConverter::Do(IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) {
    const double elevation = importXml::Double(level, "elevation");
    // A level at 3000, for example, returns false here without a log line and only lowers the
    // converted count.
    if (!(kEps > std::fabs(elevation))) return false;
    const IReferencePlane* pPlane = FirstPlaneNamed(pDocument, L"上下中心");
    UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"pReferencePlaneTopBottomCenter为空");
    Record(pHelper, level, *pPlane);
    return true;
}

bool ColumnLevelConverter::Do(IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) {
    const double elevation = importXml::Double(level, "elevation");
    // Every height away from 0 goes to the same top plane, whatever its value or sign, so levels
    // at 3000 and 4000 would both be recorded on it.
    if (std::fabs(elevation) > kEps) {
        const IReferencePlane* pTop = FirstPlaneNamed(pDocument, L"顶");
        if (!pTop) {
            ImportUtility::WriteImportLogLine(
                StringUtil::FormatWString(L"参照面%s找不到", importXml::Text(level, "id")));
            return false;
        }
        Record(pHelper, level, *pTop);
        return true;
    }
    // The level at 0 is accepted only if the document has a level element at height 0 itself;
    // otherwise the loop runs out and the level fails.
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(pDocument, C::BICU_ELEVATION, true)) {
        const auto* pLevel = dynamic_cast<const Level_Deprecated*>(pElement);
        if (!pLevel || !(kEps > std::fabs(pLevel->GetLevelHeight()))) continue;
        // Only the first template level at height 0 counts.
        const IReferencePlane* pCentre = FirstPlaneNamed(pDocument, L"上下中心");
        if (!pCentre) return false;
        Record(pHelper, level, *pCentre);
        return true;
    }
    return false;
}

bool GenericLevelConverter::Do(IDocument* pDocument, const pugi::xml_node& level, helper::FoundationHelper* pHelper) {
    const double elevation = importXml::Double(level, "elevation");
    if (kEps > std::fabs(elevation)) {
        const Coordinate3d view(Vector3d::Zero(), Vector3d::UnitX(), Vector3d::UnitZ());
        const IReferencePlane* pPlane = pHelper ? pHelper->GetReferencePlane(pDocument, view, CARVEL_TR(L"上下中心")) : nullptr;
        UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"默认的Z参照平面为空");
        Record(pHelper, level, *pPlane);
        return true;
    }
    // Two points along X at the given elevation, together with the Y direction, span a horizontal
    // plane; an elevation of 2500 puts it at z = 2500.
    IReferencePlane* pPlane = ReferencePlaneUtils::CreateByPoints(pDocument, Vector3d(-10000, 0, elevation),
                                                                  Vector3d(10000, 0, elevation), Vector3d::UnitY(), 0);
    UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"创建参照平面失败");
    pPlane->SetPlaneProperty(kHeightPlaneProperty);
    pPlane->SetName(CARVEL_TR(L"高度参照平面"));
    Record(pHelper, level, *pPlane);
    return true;
}

}  // namespace level
}  // namespace foundation

using foundation::level::ILevelConverter;

OwnerPtr<ILevelConverter> LevelConverter::CreateLevelConverter(const UniIdentity& category) {
    using Factory = std::function<OwnerPtr<ILevelConverter>()>;
    // Filled on the first call and kept for later ones. It holds factories, not converters, so
    // each call returns a new object that the caller owns.
    static std::unordered_map<UniIdentity, Factory> s_registry;
    if (s_registry.empty()) {
        s_registry[foundation::level::C::BICU_COLUMN] = [] {
            return OwnerPtr<ILevelConverter>(NewOwnerPtr<foundation::level::ColumnLevelConverter>());
        };
        s_registry[foundation::level::C::BICU_BEAM] = [] {
            return OwnerPtr<ILevelConverter>(NewOwnerPtr<foundation::level::BeamLevelConverter>());
        };
    }
    const auto it = s_registry.find(category);
    if (it != s_registry.end()) return it->second();
    return NewOwnerPtr<foundation::level::GenericLevelConverter>();
}

void LevelConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::Section(m_xml, sectionPath);
    // A section without elements, or a missing converter, leaves no trace in the log, not even the
    // heading.
    if (!section || !importXml::HasElementChild(section) || !m_pConverter) return;
    ImportUtility::WriteImportLogLine(L"[族]转换标高");
    int total = 0;
    int converted = 0;
    importXml::ForEachElement(section, [&](const pugi::xml_node& level) {
        ++total;
        if (m_pConverter->Do(m_pDocument, level, m_pHelper)) ++converted;
    });
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d个标高，成功转换了%d个", total, converted));
}
