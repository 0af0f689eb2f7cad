// What the copy-to-level dialog hands back: the names of the levels checked, and their ids.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vexa/ModalDialogRunner.h"
#include "vexa/Core.h"

/*! Filled by QtCopyToLevelDlg on OK. The name set holds each checked name once, ascending by
    UTF-16 code units; the ids are those of the checked rows, in row order, so two levels of one
    name stay apart. */
class CopyToLevelDlgExchangeData : public vexa::IGeneralDialogExchangeData {
public:
    CopyToLevelDlgExchangeData() = default;
    ~CopyToLevelDlgExchangeData() override = default;

    // The dialog remembers nothing between runs.
    void RestoreLastValues() override {}
    void KeepLastValues() const override {}

    std::set<std::u16string> m_levelNames;
    std::vector<vexa::ElementId> m_levelIds;

    // The names as wide strings, in the set's order.
    std::vector<std::wstring> GetLevelNames() const;
    void AddLevel(const std::wstring& name, const vexa::ElementId& id);
};
