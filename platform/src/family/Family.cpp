#include "tfam/Family.h"

#include <pugixml.hpp>
#include <sstream>

#include "../services/HostState.h"
#include "vexa/FileSystem.h"

namespace tfam {

std::wstring CarvelInformation::GetVersion() const { return vexa::HostState::Instance().carvelVersion; }

CarvelVersionToXML* CarvelVersionToXML::GetInstance() {
    static CarvelVersionToXML* s_instance = new CarvelVersionToXML();
    vexa::IDocumentManager::Get()->AddSaveHandler(s_instance);
    return s_instance;
}

std::string CarvelVersionToXML::ToXml(const std::wstring& version) {
    pugi::xml_document xml;
    xml.append_child("Root").append_child("CarvelVersion").text().set(pugi::as_utf8(version).c_str());
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void CarvelVersionToXML::OnDocumentSaving(vexa::IDocument* pDocument, const std::wstring& workingFolder) {
    if (!pDocument || !pDocument->IsFamilyDocument()) return;
    using vexa::FilePath;
    const std::wstring config = FilePath::Combine(workingFolder, L"Config");
    vexa::FileUtility::CreateDirectories(config);
    vexa::FileUtility::WriteFile(FilePath::Combine(config, kFileName), ToXml(CarvelInformation().GetVersion()));
    // Older packages kept the file beside the model data, where a reader would look first.
    const std::wstring data = FilePath::Combine(workingFolder, L"Data");
    vexa::FileUtility::Remove(FilePath::Combine(data, kFileName));
    vexa::FileUtility::Remove(FilePath::Combine(FilePath::Combine(data, L"Config"), kFileName));
}

bool NameHelper::CheckValidName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L"\\/:*?\"<>|'") == std::wstring::npos;
}

ConstraintAuxilaryElementManager* ConstraintAuxilaryElementManager::GetInstance() {
    static auto* s_instance = new ConstraintAuxilaryElementManager();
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

bool CarvelCloudTextureLibService::IsStarted() {
    for (const std::wstring& call : vexa::HostState::Instance().hostCalls)
        if (call == L"tfam::CarvelCloudTextureLibService::Start") return true;
    return false;
}

}  // namespace tfam
