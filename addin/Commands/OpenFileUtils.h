// Helpers the commands that open family documents share.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {

class DateTime;
class IUiDocumentViewManager;

// The decimal text a default wide output string stream writes for the number.
std::wstring Int64ToWString(int64_t value);
// The translated text of a document-open error code.
std::wstring GetDocumentOpenErrorText(int errorCode);
// "2021年3月5日 9时7分3秒": numbers without leading zeros.
std::wstring GetTrackingDateTimeText(const DateTime& time);
// With two or more open UI documents, points the document drop-down of the new UI at their count.
void ChangeToAllShowItem(IUiDocumentViewManager* pUiDocViewMgr);

}  // namespace vexa
