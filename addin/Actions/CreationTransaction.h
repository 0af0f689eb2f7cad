// The end of a tool's creation transaction.
#pragma once

#include <string>

namespace vexa {

class IUserTransaction;

/*! Commits when something was made; otherwise rolls back and tells the user in a box titled with
    the transaction's name ("创建尺寸标注") that it failed ("创建尺寸标注失败"). */
void CommitOrReportFailure(IUserTransaction& transaction, bool made, const std::wstring& name);

}  // namespace vexa
