#include "vexa/Regenerator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <vector>

#include "vexa/Document.h"
#include "vexa/Services.h"

namespace vexa {
namespace {

using Graph = std::map<ElementId, std::vector<ElementId>>;

// Kahn's order of the nodes whose inputs are all ordered, lower ids first among the ready ones.
std::vector<ElementId> Order(const std::set<ElementId>& nodes, const Graph& inputs, const Graph& dependents) {
    // The nodes by their rank in id order, so that the counts and the ready ones need no tree.
    const std::vector<ElementId> ids(nodes.begin(), nodes.end());
    constexpr size_t kNone = static_cast<size_t>(-1);
    auto rankOf = [&ids](const ElementId& id) {
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        return it != ids.end() && *it == id ? static_cast<size_t>(it - ids.begin()) : kNone;
    };
    std::vector<size_t> waiting(ids.size());
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready;
    std::vector<size_t> distinct;
    for (size_t i = 0; i < ids.size(); ++i) {
        // An element may name one input twice (an instance hosted by the level it sits on).
        distinct.clear();
        for (const ElementId& input : inputs.at(ids[i]))
            if (const size_t rank = rankOf(input); rank != kNone) distinct.push_back(rank);
        std::sort(distinct.begin(), distinct.end());
        waiting[i] = static_cast<size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
        if (waiting[i] == 0) ready.push(i);
    }
    std::vector<ElementId> order;
    while (!ready.empty()) {
        const size_t i = ready.top();
        ready.pop();
        order.push_back(ids[i]);
        for (const ElementId& d : dependents.at(ids[i]))
            if (const size_t rank = rankOf(d); rank != kNone && --waiting[rank] == 0) ready.push(rank);
    }
    return order;
}

// The nodes on a cycle: those that reach themselves.
std::set<ElementId> OnCycles(const std::set<ElementId>& nodes, const Graph& dependents) {
    std::set<ElementId> found;
    for (const ElementId& start : nodes) {
        std::set<ElementId> seen;
        std::vector<ElementId> stack(dependents.at(start));
        while (!stack.empty()) {
            const ElementId id = stack.back();
            stack.pop_back();
            if (id == start) {
                found.insert(start);
                break;
            }
            if (!nodes.count(id) || !seen.insert(id).second) continue;
            for (const ElementId& d : dependents.at(id)) stack.push_back(d);
        }
    }
    return found;
}

std::vector<IRegenerator::Pass>& Passes() {
    static std::vector<IRegenerator::Pass> s_passes;
    return s_passes;
}

}  // namespace

void IRegenerator::AddRegenerationPass(Pass pass) {
    if (std::find(Passes().begin(), Passes().end(), pass) == Passes().end()) Passes().push_back(pass);
}

void IRegenerator::RemoveRegenerationPass(Pass pass) {
    Passes().erase(std::remove(Passes().begin(), Passes().end(), pass), Passes().end());
}

void IRegenerator::RegenerateElement(const ElementId& id) {
    if (m_dontMark == 0 && id.IsValid()) m_marked.insert(id);
}

bool IRegenerator::Regenerate() {
    IDocument& document = *m_pDocument;
    std::vector<ElementId> seeds(m_marked.begin(), m_marked.end());
    if (document.m_pRecording)
        for (const IDocument::Change& change : document.m_pRecording->changes) seeds.push_back(change.id);
    if (!seeds.empty()) {
        // The document-wide passes first: what they change joins the elements' pass below.
        for (Pass pass : Passes()) pass(&document, seeds);
        seeds.assign(m_marked.begin(), m_marked.end());
        if (document.m_pRecording)
            for (const IDocument::Change& change : document.m_pRecording->changes) seeds.push_back(change.id);
    }
    m_marked.clear();

    // The seeds and everything that depends on them, with their edges inside that set. A deleted
    // seed is no node, but what depended on it is.
    std::set<ElementId> nodes, gone;
    Graph inputs, dependents;
    while (!seeds.empty()) {
        const ElementId id = seeds.back();
        seeds.pop_back();
        const IElement* pElement = document.GetElement(id);
        if (!pElement) {
            if (gone.insert(id).second)
                for (const ElementId& d : document.GetReferringIds(id)) seeds.push_back(d);
            continue;
        }
        if (!nodes.insert(id).second) continue;
        inputs[id] = pElement->GetReferencedIds();
        std::vector<ElementId>& referring = dependents[id] = document.GetReferringIds(id);
        std::sort(referring.begin(), referring.end());
        referring.erase(std::unique(referring.begin(), referring.end()), referring.end());
        for (const ElementId& d : dependents[id]) seeds.push_back(d);
    }
    if (nodes.empty()) return true;

    std::vector<ElementId> order = Order(nodes, inputs, dependents);
    std::set<ElementId> cycle;
    if (order.size() < nodes.size()) {
        std::set<ElementId> left(nodes);
        for (const ElementId& id : order) left.erase(id);
        cycle = OnCycles(left, dependents);
        std::wstring ids;
        for (const ElementId& id : cycle) ids += (ids.empty() ? L"" : L"、") + std::to_wstring(id.AsInt64());
        DBG_WARN(L"元素之间有循环依赖，不再生成：" + ids, L"vexa", L"2026-12-26");
        // What depends on a cycle without being on it still follows its other inputs.
        for (const ElementId& id : cycle) left.erase(id);
        for (const ElementId& id : Order(left, inputs, dependents)) order.push_back(id);
    }
    for (const ElementId& id : order)
        if (IElement* pElement = document.GetElement(id)) pElement->Regenerate();
    return cycle.empty();
}

DontMarkRegenDataIdScope::DontMarkRegenDataIdScope(IDocument* pDocument)
    : m_pRegenerator(pDocument ? pDocument->GetRegenerator() : nullptr) {
    if (m_pRegenerator) ++m_pRegenerator->m_dontMark;
}

DontMarkRegenDataIdScope::DontMarkRegenDataIdScope(IDocument* pDocument, bool suspend)
    : m_pRegenerator(pDocument && suspend ? pDocument->GetRegenerator() : nullptr) {
    if (m_pRegenerator) ++m_pRegenerator->m_dontMark;
}

DontMarkRegenDataIdScope::~DontMarkRegenDataIdScope() {
    if (m_pRegenerator) --m_pRegenerator->m_dontMark;
}

}  // namespace vexa
