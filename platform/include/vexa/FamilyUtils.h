// Loading a family file into a document as a loaded family with its types.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vexa/ModelElements.h"

namespace vexa {

class IDocument;

/*! What a load does when the document holds a family of that name already. */
enum class FamilyFoundStrategy {
    Ask = 0,                       // the load options decide (the options with UI ask the user)
    OverwriteParameterValues = 1,  // a type of the same name takes the file's values
    KeepExisting = 2,              // the types there stay as they are; a missing type is added
};

/*! Asked by a load that finds the family loaded already. */
class IFamilyLoadOptions {
public:
    virtual ~IFamilyLoadOptions() = default;
    // Sets how the load goes on; false calls the load off.
    virtual bool OnFamilyFound(const IFamily* pExisting, FamilyFoundStrategy& strategy) const = 0;
};

/*! A family file to load: its path and the host's two numeric fields (kept, -1 when unused), and
    a callback the host may call with the path once loaded. */
struct LoadFamilyInfos {
    std::wstring filePath;
    int64_t firstField = -1;
    int64_t secondField = -1;
    std::function<void(const std::wstring&)> callback;
};

struct LoadFamilyResult {
    ElementId familyId;
};

namespace FamilyUtils {
/*! Loads the family file into the document, inside its open transaction, as a family named after
    the file with the file's first type (its type of the lowest id). Null with the reason in
    errorText when the file cannot be loaded or the options call the load off. */
IFamily* LoadFamilyWithFirstType(IDocument* pDocument, const std::wstring& path, std::wstring& errorText,
                                 const IFamilyLoadOptions& options);
/*! The same with all of the file's types, in the file's order; a type of the same name already
    loaded takes the file's values only when the options say so. */
IFamily* LoadFamily(IDocument* pDocument, const LoadFamilyInfos& infos, std::wstring& errorText,
                    const IFamilyLoadOptions& options, LoadFamilyResult* pResult = nullptr);
}  // namespace FamilyUtils

}  // namespace vexa
