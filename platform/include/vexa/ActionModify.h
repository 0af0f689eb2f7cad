// The host's default tool and what it may pick.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Guid.h"

namespace vexa {

class IElement;

/*! The host's modify tool, started by its command "zmModifyCmd"; it runs until another tool
    replaces it. A pick selects the picked element (in place of the selection), unless the
    installed pick state refuses it: then the pick is refused and the tool goes on. */
class ActionModify : public ActionBase {
public:
    static constexpr const wchar_t* CommandId = L"zmModifyCmd";
    void InitAction(IUiView*) override {}
    bool OnPickReference(IUiView* pView, const IGraphicsNodeReference& reference) override;
    int GetRefusedCount() const { return m_refusedCount; }

private:
    int m_refusedCount = 0;
};

/*! What the modify tool may pick: one pick state for the host, none until one is installed
    (then everything may be picked). */
class IElementCanBePickedInModifyAction {
public:
    virtual ~IElementCanBePickedInModifyAction() = default;
    // The installed pick state, or null.
    static IElementCanBePickedInModifyAction* Get();
    // Installs the pick state in place of the one before (which is destroyed).
    static void Set(OwnerPtr<IElementCanBePickedInModifyAction> opPickState);

    virtual bool CanBePicked(const IElement* pElement) const = 0;
};

/*! Picking by category: it holds the categories that may not be picked, all others may. Each
    call is recorded, in order, for tests. */
class ElementCanBePickedByCategoryInModifyAction : public IElementCanBePickedInModifyAction {
public:
    struct Call {
        std::wstring operation;  // the member's name
        std::vector<UniIdentity> categories;
    };

    bool CanBePicked(const IElement* pElement) const override;

    // Makes these categories pickable.
    void InitCategories(const std::vector<UniIdentity>& categories);
    // Makes these categories unpickable.
    void ClearCategories(const std::vector<UniIdentity>& categories);
    void SetCanBePickedCategory(const UniIdentity& category);
    void SetCanNotBePickedCategory(const UniIdentity& category);
    const std::set<UniIdentity>& GetCanNotBePickedCategories() const { return m_unpickable; }

    const std::vector<Call>& GetCalls() const { return m_calls; }

private:
    std::set<UniIdentity> m_unpickable;
    std::vector<Call> m_calls;
};

}  // namespace vexa
