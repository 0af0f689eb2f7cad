// The offset pick filter's judgers, one per element kind: the rule written once for every kind.
#pragma once

#include "vexa/GraphicsElements.h"
#include "vexa/PickFilter.h"

namespace vexa {

namespace OffsetJudging {
// A drawing line passes every judger exactly when one of its two flags holds.
bool IsAllowedDrawingLine(const IElement* pElement, bool& isDrawingLine);
}  // namespace OffsetJudging

template <class T>
class AllowedElementJudgerForOffsetPickFilter : public IAllowedElementJudgerForPickFilter {
public:
    ~AllowedElementJudgerForOffsetPickFilter() override = default;
    // A generic element by its external object, a drawing line by its flags, else the element's kind.
    bool IsElementAllowed(const IElement* pElement) const override {
        if (!pElement) return false;
        if (const auto* pGeneric = pElement->QueryObject<IGenericElement>()) {
            const IObject* pExternal = pGeneric->GetExternalObject();
            return pExternal && dynamic_cast<const T*>(pExternal);
        }
        bool isDrawingLine = false;
        const bool allowed = OffsetJudging::IsAllowedDrawingLine(pElement, isDrawingLine);
        if (isDrawingLine) return allowed;
        return dynamic_cast<const T*>(pElement) != nullptr;
    }
};

}  // namespace vexa
