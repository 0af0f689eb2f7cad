// A stand-in of the Revit exporter library for the tests: it answers the text of the file it is
// given, so a test writes the answer it wants into that file.
#include <fstream>
#include <iterator>
#include <string>

extern "C" __attribute__((visibility("default"))) const wchar_t* ConvertToRevit(const wchar_t* path, int) {
    static std::wstring s_answer;
    std::string narrow;
    for (const wchar_t* p = path; p && *p; ++p) narrow.push_back(static_cast<char>(*p));
    std::ifstream in(narrow, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    s_answer.assign(bytes.begin(), bytes.end());
    return s_answer.c_str();
}
