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

// The folder of the host's executable with its trailing separator; empty when it is unknown.
std::wstring GetExeDirPath();
// The host's path separator, one character.
std::wstring PathSeparator();
// In-house mode is on unless the host's publish configuration has the record and it is false.
bool IsInHouseMode();

}  // namespace vexa
