/*
 * Support code for families: shared state, version handling, product configuration and several
 * single instances. When a family document is saved, the handler takes the version from
 * FamilyState, turns it into XML and writes it to the Config folder, where ReadVersion looks for
 * it; IsNewerThanEditor can then compare such a text with the running version. The product getters
 * go through ReadProductConfig, which loads the XML file again on each call, so they follow
 * changes on disk.
 */
#include "tfam/Family.h"

#include <climits>
#include <cwctype>
#include <pugixml.hpp>
#include <sstream>

#include "../services/HostCalls.h"
#include "FamilyState.h"
#include "vexa/FileSystem.h"

namespace tfam {

FamilyState& FamilyState::Instance() {
    // Allocated once and not deleted, so the state can still be used while other static objects
    // are destroyed at exit.
    static FamilyState* s_state = new FamilyState();
    return *s_state;
}

std::wstring CarvelInformation::GetVersion() const { return FamilyState::Instance().carvelVersion; }

namespace {

// Digits only, once trimmed (an optional "+" before them).
bool IsUnsignedNumber(const std::wstring& text) {
    const std::wstring t = vexa::StringUtil::Trim(text);
    // A lone "+" gives start 1 and size 1, so the next test refuses it.
    const size_t start = !t.empty() && t[0] == L'+' ? 1 : 0;
    if (t.size() <= start) return false;
    for (size_t i = start; i < t.size(); ++i)
        if (!std::iswdigit(t[i])) return false;
    return true;
}

}  // namespace

// Returns kVersionParsed on success, kVersionPartCount when there are not four parts, or else the
// index of the first bad part. The number is filled only on full success: "1.2.x.4" returns 2 and
// leaves 0, 0, 0.
int CarvelInformation::ParseVersion(const std::wstring& text, VersionNumber& number) {
    number = {0, 0, 0};
    const std::vector<std::wstring> parts = vexa::StringUtil::SplitString(text, L".", true);
    if (parts.size() != 4) return kVersionPartCount;
    VersionNumber read = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        if (!vexa::StringUtil::TryParseInt(parts[i], value)) {
            // Text that is all digits but still failed to parse is taken as too large for an int
            // and capped at INT_MAX, so a huge part still compares as high. Other text is an error
            // at this index.
            if (!IsUnsignedNumber(parts[i])) return i;
            value = INT_MAX;
        }
        if (i < 3) read[i] = value;
    }
    number = read;
    return kVersionParsed;
}

bool CarvelInformation::IsNewerThanEditor(const std::wstring& version) const {
    VersionNumber file, editor;
    // The return codes are ignored because a failed parse leaves zeros: a malformed file version
    // is compared as 0.0.0 and so is not newer than an editor at 1.0.0.
    ParseVersion(version, file);
    ParseVersion(GetVersion(), editor);
    return file > editor;
}

CarvelVersionToXML* CarvelVersionToXML::GetInstance() {
    static CarvelVersionToXML* s_instance = new CarvelVersionToXML();
    vexa::IDocumentManager::Get()->AddSaveHandler(s_instance);
    return s_instance;
}

std::string CarvelVersionToXML::ToXml(const std::wstring& version) {
    pugi::xml_document xml;
    // ReadVersion walks these same two node names, so they must change together.
    xml.append_child("Root").append_child("CarvelVersion").text().set(pugi::as_utf8(version).c_str());
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// On false the version is left untouched. A file that loads but lacks the node gives true with an
// empty version, since pugixml returns an empty string for a missing child.
bool CarvelVersionToXML::ReadVersion(const std::wstring& familyFolder, std::wstring& version) {
    const std::wstring path = vexa::FilePath::Combine(vexa::FilePath::Combine(familyFolder, L"Config"), kFileName);
    pugi::xml_document xml;
    if (!vexa::FileInfo(path).IsFile() || !xml.load_file(vexa::StringUtil::ToString(path).c_str())) return false;
    version = pugi::as_wide(xml.child("Root").child_value("CarvelVersion"));
    return true;
}

void CarvelVersionToXML::OnDocumentSaving(vexa::IDocument* pDocument, const std::wstring& workingFolder) {
    if (!pDocument || !pDocument->IsFamilyDocument()) return;
    using vexa::FilePath;
    const std::wstring config = FilePath::Combine(workingFolder, L"Config");
    // The folder is created before the write because the working folder may not hold a Config yet.
    vexa::FileUtility::CreateDirectories(config);
    vexa::FileUtility::WriteFile(FilePath::Combine(config, kFileName), ToXml(CarvelInformation().GetVersion()));
    // Older packages kept the file beside the model data, where a reader would look first.
    const std::wstring data = FilePath::Combine(workingFolder, L"Data");
    vexa::FileUtility::Remove(FilePath::Combine(data, kFileName));
    vexa::FileUtility::Remove(FilePath::Combine(FilePath::Combine(data, L"Config"), kFileName));
}

namespace {

struct ProductConfig {
    // Tells a loaded file from a missing or unreadable one, as the three texts may be empty in
    // both cases.
    bool read = false;
    std::wstring name;
    std::wstring professional;
    std::wstring folder;
};

ProductConfig ReadProductConfig() {
    ProductConfig config;
    pugi::xml_document xml;
    const std::wstring path = CarvelConfigTool::GetCurrentConfigXmlFilePath();
    if (!vexa::FileInfo(path).IsFile() || !xml.load_file(vexa::StringUtil::ToString(path).c_str())) return config;
    const pugi::xml_node product = xml.child("CarvelConfig").child("CurrentProduct");
    config.read = true;
    config.name = pugi::as_wide(product.attribute("name").value());
    config.professional = pugi::as_wide(product.attribute("professional").value());
    config.folder = pugi::as_wide(product.attribute("folder").value());
    return config;
}

// One name, so that a path built with it stays in its folder.
bool IsPlainName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos;
}

// Whole parts are compared, so "a/..b" passes while "a/../b" is refused. An empty path is refused
// too, which sends the caller to its fallback.
bool StaysInside(const std::wstring& relative) {
    if (relative.empty() || relative[0] == L'/') return false;
    for (const std::wstring& part : vexa::StringUtil::SplitString(relative, L"/", false))
        if (part == L"..") return false;
    return true;
}

}  // namespace

std::wstring CarvelConfigTool::GetCurrentConfigXmlFilePath() {
    const std::wstring& set = FamilyState::Instance().productConfigFile;
    // A path set in the shared state takes precedence over the common application data location.
    if (!set.empty()) return set;
    return vexa::FilePath::Combine(vexa::FileSystem::GetCommonAppDataDirPath(), L"Orvane/Carvel/CarvelConfig.xml");
}

bool CarvelConfigTool::IsCurrentConfigXmlFileExist() { return vexa::FileInfo(GetCurrentConfigXmlFilePath()).IsFile(); }

// Gives an empty path when no configuration could be read, the folder of the XML file when the
// product folder is empty or refused, and otherwise the product folder under it.
std::wstring CarvelConfigTool::GetCurrentProductConfigPath() {
    const ProductConfig config = ReadProductConfig();
    if (!config.read) return L"";
    const std::wstring base = vexa::FilePath(GetCurrentConfigXmlFilePath()).GetDirectoryName();
    return StaysInside(config.folder) ? vexa::FilePath::Combine(base, config.folder) : base;
}

std::wstring CarvelConfigTool::GetCurrentProductProfessional() {
    const ProductConfig config = ReadProductConfig();
    // A value that is not one plain name is returned as empty, the same result as a missing
    // attribute.
    return IsPlainName(config.professional) ? config.professional : L"";
}

std::wstring CarvelConfigTool::GetCurrentProductName() { return ReadProductConfig().name; }

bool NameHelper::CheckValidName(const std::wstring& name) {
    // The apostrophe is refused as well as the characters Windows bars from file names.
    return !name.empty() && name.find_first_of(L"\\/:*?\"<>|'") == std::wstring::npos;
}

ConstraintAuxilaryElementManager* ConstraintAuxilaryElementManager::GetInstance() {
    static auto* s_instance = new ConstraintAuxilaryElementManager();
    // Noted on each call, not just on the one that creates the instance; the accessors below do
    // the same.
    vexa::NoteHostCall(L"tfam::ConstraintAuxilaryElementManager::GetInstance");
    return s_instance;
}

ConfigCustomParametersFromXML* ConfigCustomParametersFromXML::GetInstance() {
    static auto* s_instance = new ConfigCustomParametersFromXML();
    vexa::NoteHostCall(L"tfam::ConfigCustomParametersFromXML::GetInstance");
    return s_instance;
}

ConfigCustomParametersToXML* ConfigCustomParametersToXML::GetInstance() {
    static auto* s_instance = new ConfigCustomParametersToXML();
    vexa::NoteHostCall(L"tfam::ConfigCustomParametersToXML::GetInstance");
    return s_instance;
}

ThumbnailManagerDocumentEventHandler* ThumbnailManagerDocumentEventHandler::GetInstance() {
    static auto* s_instance = new ThumbnailManagerDocumentEventHandler();
    vexa::NoteHostCall(L"tfam::ThumbnailManagerDocumentEventHandler::GetInstance");
    return s_instance;
}

void CarvelCloudTextureLibService::Start() { vexa::NoteHostCall(L"tfam::CarvelCloudTextureLibService::Start"); }

// No flag is kept: the service counts as started once the noted host calls contain the text that
// Start records, so the two strings must stay identical.
bool CarvelCloudTextureLibService::IsStarted() {
    for (const std::wstring& call : vexa::GetNotedHostCalls())
        if (call == L"tfam::CarvelCloudTextureLibService::Start") return true;
    return false;
}

CarvelCloudTextureLibService* CarvelCloudTextureLibService::Get() {
    static auto* s_service = new CarvelCloudTextureLibService();
    // Callers get null until Start has been noted, even though the instance already exists by
    // then.
    return IsStarted() ? s_service : nullptr;
}

}  // namespace tfam
