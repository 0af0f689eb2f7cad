// Journal records of the running tool's dynamic panel: working its items and printing them.
#include "ryx/ValueInput.h"
#include "vexa/ActionManager.h"
#include "vexa/Journal.h"

namespace vexa {
namespace {

// Replays changes to the items of the tool's panel and prints the panel's current state. The
// record splits its words into item and value pairs first, then works the pairs in order, looking
// up the panel and the item again for each and sending the value through Apply. The text that
// Apply returns is the panel's refusal; empty means the change was taken. The printer only reads,
// and both are entered with the journal player by a static object.
bool Fail(JournalContext& context, const std::wstring& error) {
    context.error = error;
    return false;
}

// One user change; the tools hear it as one event, and a tool the change ends goes only after
// the panel's widgets have returned.
std::wstring Apply(ryx::DynamicPanel& panel, ryx::ValueInputBase* pItem, const std::wstring& value) {
    // Stays empty unless a branch below refuses. The lambda writes it by reference, so the event
    // must have run before this function returns.
    std::wstring refused;
    IActionManager::Get()->RunEvent([&] {
        if (pItem->QueryObject<ryx::TextValueInput>()) {
            refused = panel.commitText(pItem, value);
        } else if (pItem->QueryObject<ryx::BoolValueInput>()) {
            // Only the exact lowercase words pass; "True" or "1" is refused and the item is left
            // as it was.
            if (value != L"true" && value != L"false") refused = L"a check takes true or false, not \"" + value + L"\"";
            else refused = panel.setChecked(pItem, value == L"true");
        } else {
            refused = panel.chooseOption(pItem, value);
        }
    });
    return refused;
}

// "dynamic-panel ITEM=VALUE ...": each item by id or caption, worked in order as the user would.
bool DynamicPanelRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) return Fail(context, L"dynamic-panel takes entries ITEM=VALUE");
    // Splitting every word before the first change means a malformed last entry leaves the panel
    // untouched.
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    for (const std::wstring& word : record.args) {
        // The first equals sign splits the word: "a=b=c" is item "a" with value "b=c", "a=" gives
        // an empty value, and "=x" is refused.
        const size_t eq = word.find(L'=');
        if (eq == std::wstring::npos || eq == 0)
            return Fail(context, L"dynamic-panel entry \"" + word + L"\" is not ITEM=VALUE");
        entries.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    for (const auto& entry : entries) {
        // A change may end the tool and its panel with it.
        ryx::DynamicPanel* pPanel = ryx::DynamicPanel::current();
        if (!pPanel) return Fail(context, L"dynamic-panel: no dynamic panel is shown");
        ryx::ValueInputBase* pItem = pPanel->findItem(entry.first);
        if (!pItem) return Fail(context, L"dynamic-panel: the panel has no item \"" + entry.first + L"\"");
        const std::wstring refused = Apply(*pPanel, pItem, entry.second);
        // The first refusal stops the record; entries already worked stay applied.
        if (!refused.empty()) return Fail(context, L"dynamic-panel: " + refused);
    }
    return true;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

bool PrintDynamicPanel(const JournalRecord&, JournalContext& context) {
    const ryx::DynamicPanel* pPanel = ryx::DynamicPanel::current();
    if (!pPanel) {
        // Printing without a panel succeeds, whereas the record fails in that case.
        context.Print(L"dynamic panel: none");
        return true;
    }
    context.Print(L"dynamic panel" + (pPanel->caption().empty() ? L"" : L" " + Quoted(pPanel->caption())) + L":");
    for (ryx::ValueInputBase* pItem : pPanel->items()) {
        std::wstring line = L"  item " + std::to_wstring(pItem->id());
        if (auto* pText = pItem->QueryObject<ryx::TextValueInput>()) {
            line += L" text " + Quoted(pItem->caption()) + L": " + Quoted(pText->textControl()->text());
        } else if (auto* pBool = pItem->QueryObject<ryx::BoolValueInput>()) {
            line += L" check " + Quoted(pItem->caption()) + L": " + (pBool->isChecked() ? L"true" : L"false");
        } else if (auto* pGroup = pItem->QueryObject<ryx::BoolValueInputGroup>()) {
            line += L" options " + Quoted(pItem->caption()) + L":";
            // The bar goes before every option but the first, as in "A (chosen) | B".
            for (size_t i = 0; i < pGroup->options().size(); ++i)
                line += (i ? L" |" : L"") + std::wstring(L" ") + pGroup->options()[i] +
                        (pGroup->isChecked(i) ? L" (chosen)" : L"");
        }
        context.Print(line);
    }
    return true;
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"dynamic-panel", DynamicPanelRecord);
        JournalPlayer::RegisterPrinter(L"dynamic-panel", PrintDynamicPanel);
    }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
