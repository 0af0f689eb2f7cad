/*
 * Passes the checked levels' names and ids from dialog to caller, turning names from wide strings
 * to UTF-16 on entry and back on reading.
 */
#include "ui/CopyToLevelDlgExchangeData.h"

#include <QString>

std::vector<std::wstring> CopyToLevelDlgExchangeData::GetLevelNames() const {
    std::vector<std::wstring> names;
    for (const std::u16string& name : m_levelNames)
        names.push_back(QString::fromStdU16String(name).toStdWString());
    return names;
}

void CopyToLevelDlgExchangeData::AddLevel(const std::wstring& name, const vexa::ElementId& id) {
    m_levelNames.insert(QString::fromStdWString(name).toStdU16String());
    m_levelIds.push_back(id);
}
