// Services of the family library: the editor's version and the version file written at save,
// name checks, and the library's document singletons.
#pragma once

#include <array>
#include <string>

#include "vexa/DocumentManager.h"

namespace tfam {

class CarvelInformation {
public:
    // The running editor's version, four numbers joined by ".".
    std::wstring GetVersion() const;

    // The first three parts of a version, compared part by part; the fourth is checked only.
    using VersionNumber = std::array<int, 3>;
    static constexpr int kVersionParsed = -1;
    static constexpr int kVersionPartCount = -2;
    /*! Reads "a.b.c.d" (spaces around a part allowed). Answers kVersionParsed, kVersionPartCount
        when there are not four parts, or the index of the first part that is no integer; the
        number is {0, 0, 0} unless parsed. A part of digits too large for an int is larger than
        any version: it reads as the largest int. */
    static int ParseVersion(const std::wstring& text, VersionNumber& number);
    // Whether a family of that version was saved by a newer editor than the running one.
    bool IsNewerThanEditor(const std::wstring& version) const;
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
    // The text of "Root/CarvelVersion" in the version file of an unpacked family folder
    // ("Config/carvel_version.xml"); false when there is none.
    static bool ReadVersion(const std::wstring& familyFolder, std::wstring& version);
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
    // The started service; null before Start.
    static CarvelCloudTextureLibService* Get();
    // The stand-in has no cloud account: no token; the library and product it would ask for.
    std::wstring GetToken() const { return std::wstring(); }
    std::wstring GetLibId() const { return L"CarvelTextureLib"; }
    std::wstring GetProductCode() const { return L"CarvelFamilyEditor"; }
};

}  // namespace tfam
