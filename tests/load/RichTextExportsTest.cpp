// The edit widget and its handler are exported with their virtual tables, constructors and
// destructors, so another add-in can derive from them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

TEST(RichTextExports, BothInterfacesExportTheirVirtualTablesAndLifetimes) {
    const std::string library = std::string(VEXA_BUILD_LIB_DIR) + "/libCarvelUiPlatform.so";
    void* pHandle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pHandle, nullptr) << dlerror();
    const char* const symbols[] = {
        "_ZTVN4tfam18RichTextEditWidgetE",       "_ZTVN4tfam21RichTextEditorHandlerE",
        "_ZN4tfam18RichTextEditWidgetC2Ev",      "_ZN4tfam21RichTextEditorHandlerC2Ev",
        "_ZN4tfam18RichTextEditWidgetC2ERKS0_",  "_ZN4tfam21RichTextEditorHandlerC2ERKS0_",
        "_ZN4tfam18RichTextEditWidgetaSERKS0_",  "_ZN4tfam21RichTextEditorHandleraSERKS0_",
        "_ZN4tfam18RichTextEditWidgetD2Ev",      "_ZN4tfam21RichTextEditorHandlerD2Ev",
    };
    for (const char* symbol : symbols) EXPECT_NE(dlsym(pHandle, symbol), nullptr) << symbol;
    dlclose(pHandle);
}

}  // namespace
