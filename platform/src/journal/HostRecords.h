// Journal records and printers of the host's documents, views and dialogs.
#pragma once

#include <map>
#include <string>

#include "vexa/Journal.h"

namespace vexa {

void AddHostJournalRecords(std::map<std::wstring, JournalRecordHandler>& records,
                           std::map<std::wstring, JournalPrinter>& printers);

}  // namespace vexa
