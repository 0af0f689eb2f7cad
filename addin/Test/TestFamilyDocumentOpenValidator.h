// The document open validator of the family editor: compares the version in the family's
// version file "carvel_version.xml" with the running editor's.
#pragma once

#include <array>
#include <pugixml.hpp>
#include <string>

#include "AddinCommon.h"
#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"

namespace vexa {

/*! Refuses a family without a version file (too old), one whose version file cannot be read, and
    one saved by a newer editor. The texts are kept untranslated; the commands show them as they are. */
class TestFamilyDocumentOpenValidator : public IDocumentOpenValidator {
public:
    // The first three parts of a version; the fourth is checked but does not count.
    using VersionNumber = tfam::CarvelInformation::VersionNumber;

    TestFamilyDocumentOpenValidator() = default;
    ~TestFamilyDocumentOpenValidator() override = default;

    bool Validate(const std::wstring& folder) override {
        return Validate(folder, DocumentLoadOptions(true, true, true, true, false, false, 0xFFFF, std::wstring(), true));
    }

    bool Validate(const std::wstring& folder, const DocumentLoadOptions&) override {
        const VersionNumber editorVersion = ConvertVersionString2Parts(tfam::CarvelInformation().GetVersion());
        std::wstring path;
        if (!FindVersionFile(folder, path)) {
            m_errorMessage = L"该族版本较低，与本版本不兼容，无法载入。";
            return false;
        }
        pugi::xml_document xml;
        if (!xml.load_file(StringUtil::ToString(path).c_str())) {
            m_errorMessage = L"读取版本文件失败，请联系产品技术支持组。";
            return false;
        }
        const pugi::xpath_node_set roots = xml.select_nodes("Root");
        for (const pugi::xpath_node& root : roots) m_fileVersion = pugi::as_wide(root.node().child_value("CarvelVersion"));
        for (const pugi::xpath_node& root : roots) {
            // Part by part: a weighted sum would rank 1.12 above 2.1.
            if (ConvertVersionString2Parts(pugi::as_wide(root.node().child_value("CarvelVersion"))) > editorVersion) {
                m_errorMessage = L"该族文件的版本过高，文件打开失败。";
                return false;
            }
        }
        return true;
    }

    const std::wstring& GetErrorMessage() const override { return m_errorMessage; }
    const std::wstring& GetFileVersion() const override { return m_fileVersion; }

    /*! "a.b.c.d" to {a, b, c}; a text that is not four integers gives {0, 0, 0} and a warning.
        A part too large for an integer makes the version newer than any. */
    VersionNumber ConvertVersionString2Parts(const std::wstring& version) const {
        VersionNumber number;
        const int failed = tfam::CarvelInformation::ParseVersion(version, number);
        UI_WARN_AND_RETURN_UNLESS(failed != tfam::CarvelInformation::kVersionPartCount, number,
                                  L"splitted的长度不符合预期");
        UI_WARN_AND_RETURN_UNLESS(failed != 0, number, L"splitted[0]转换失败");
        UI_WARN_AND_RETURN_UNLESS(failed != 1, number, L"splitted[1]转换失败");
        UI_WARN_AND_RETURN_UNLESS(failed != 2, number, L"splitted[2]转换失败");
        UI_WARN_AND_RETURN_UNLESS(failed != 3, number, L"splitted[3]转换失败");
        return number;
    }

private:
    // The folder itself, then "../Config", then "./Config".
    static bool FindVersionFile(const std::wstring& folder, std::wstring& path) {
        const std::wstring candidates[] = {
            FilePath::Combine(folder, tfam::CarvelVersionToXML::kFileName),
            FilePath::Combine(FilePath::Combine(folder, L"../Config"), tfam::CarvelVersionToXML::kFileName),
            FilePath::Combine(FilePath::Combine(folder, L"./Config"), tfam::CarvelVersionToXML::kFileName)};
        for (const std::wstring& candidate : candidates) {
            const FileInfo info(candidate);
            if (info.Exists() && info.IsFile()) {
                path = candidate;
                return true;
            }
        }
        return false;
    }

    std::wstring m_errorMessage;
    std::wstring m_fileVersion;
};

}  // namespace vexa
