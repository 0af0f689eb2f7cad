// Services of the family library: the editor's version and the version file written at save,
// name checks, and the library's document singletons.
#pragma once

#include <string>

#include "vexa/DocumentManager.h"

namespace tfam {

class CarvelInformation {
public:
    // The running editor's version, four numbers joined by ".".
    std::wstring GetVersion() const;
};

/*! Writes the version file "Config/carvel_version.xml" of every family document saved while it
    exists; GetInstance makes it exist. */
class CarvelVersionToXML : public vexa::IDocumentSaveHandler {
public:
    static constexpr const wchar_t* kFileName = L"carvel_version.xml";
    static CarvelVersionToXML* GetInstance();
    void OnDocumentSaving(vexa::IDocument* pDocument, const std::wstring& workingFolder) override;
    // The version file's text for a version.
    static std::string ToXml(const std::wstring& version);
};

/*! The editor's product configuration, the file "CarvelConfig.xml" (by default under the common
    application data, "Orvane/Carvel"):
        <CarvelConfig><CurrentProduct name="..." professional="..." folder="..."/></CarvelConfig>
    The folder is the product's configuration folder, relative to the file's own folder. */
class CarvelConfigTool {
public:
    static std::wstring GetCurrentConfigXmlFilePath();
    static bool IsCurrentConfigXmlFileExist();
    /*! The product's configuration folder: the named folder, or the file's own folder when the
        file names none, or one that would leave it (absolute, ".."). Empty without a file. */
    static std::wstring GetCurrentProductConfigPath();
    // The product's profession; empty without a file and for a text that is no plain folder name.
    static std::wstring GetCurrentProductProfessional();
    static std::wstring GetCurrentProductName();
};

class NameHelper {
public:
    // False for an empty name and for one holding \ / : * ? " < > | or '.
    static bool CheckValidName(const std::wstring& name);
};

// Singletons of the family library that hook into documents; obtaining one is recorded.
class ConstraintAuxilaryElementManager {
public:
    static ConstraintAuxilaryElementManager* GetInstance();
};

class ConfigCustomParametersFromXML {
public:
    static ConfigCustomParametersFromXML* GetInstance();
};

class ConfigCustomParametersToXML {
public:
    static ConfigCustomParametersToXML* GetInstance();
};

class ThumbnailManagerDocumentEventHandler {
public:
    static ThumbnailManagerDocumentEventHandler* GetInstance();
};

class CarvelCloudTextureLibService {
public:
    static void Start();
    static bool IsStarted();
};

}  // namespace tfam
