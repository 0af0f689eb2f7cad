/*
 * Ends a creation transaction on one of two paths; on failure the rollback is done before the
 * message box goes up.
 */
#include "Actions/CreationTransaction.h"

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"

namespace vexa {

void CommitOrReportFailure(IUserTransaction& transaction, bool made, const std::wstring& name) {
    if (made) {
        transaction.Commit();
        return;
    }
    transaction.Rollback();
    UiCommonDialog::ShowMessageBox(CARVEL_TR(name), CARVEL_TR(name + L"失败"), 1);
}

}  // namespace vexa
