// The material-set command records the graphics style dialog writes, replayed by the host, and
// the printers of styles, materials and view overrides.
#include "Format.h"
#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Journal.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Replays material commands against the current document and turns its styles, materials, view
// overrides and line types into lines of text. The static Registrar at the end hands the handlers
// to JournalPlayer by name, and the player calls them with a record or its parameters and a
// JournalContext. No handler keeps state between records; those that need a document ask for the
// current one on each call. Printed lines go out through context.Print, while a failure goes
// through Fail, which stores the reason in context.error and returns false for the handler to pass
// on.
bool Fail(JournalContext& context, const std::wstring& error) {
    context.error = error;
    return false;
}

// A missing key and a key with an empty value both give an empty string. ProjectMaterialSet relies
// on this: either one counts as a request to unbind.
std::wstring Text(const CommandParameters& parameters, const wchar_t* key) {
    auto it = parameters.find(key);
    return it == parameters.end() ? std::wstring() : it->second.AsWString();
}

// The fallback is used only when the key is absent. A recorded 0 therefore wins over the fallback,
// while a scale that is left out becomes 1.
double Number(const CommandParameters& parameters, const wchar_t* key, double fallback) {
    auto it = parameters.find(key);
    return it == parameters.end() ? fallback : it->second.AsDouble();
}

// Builds a colour from four keys, the prefix followed by _R, _G, _B and _A, each channel on its
// own. A record holding only Diffuse_R = 300 gives red 255 and keeps green, blue and alpha of the
// fallback.
Color RecordColor(const CommandParameters& parameters, const std::wstring& prefix, const Color& fallback) {
    auto byte = [&](const wchar_t* part, uint8_t value) {
        auto it = parameters.find(prefix + part);
        if (it == parameters.end()) return value;
        const int v = it->second.AsInt();
        // The value is clamped before it is narrowed, since the cast alone would wrap 256 to 0 and
        // -1 to 255.
        return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return Color(byte(L"_R", fallback.R), byte(L"_G", fallback.G), byte(L"_B", fallback.B), byte(L"_A", fallback.A));
}

// The material data a full record carries; the texture is the file of that name beside the journal.
IGraphicsMaterialData RecordMaterialData(const CommandParameters& parameters, const JournalContext& context) {
    // The fresh object also supplies the fallbacks: colours, transparency and shininess are set
    // from its own getters, so an absent key leaves its default in place. Keys are matched exactly
    // as spelled, DiffuseTexure included, and a changed literal would quietly select the fallback.
    IGraphicsMaterialData data;
    data.SetAmbient(RecordColor(parameters, L"Ambient", data.GetAmbient()));
    data.SetDiffuse(RecordColor(parameters, L"Diffuse", data.GetDiffuse()));
    data.SetSpecular(RecordColor(parameters, L"Specular", data.GetSpecular()));
    data.SetTransparency(Number(parameters, L"Transparency", data.GetTransparency()));
    data.SetShininess(Number(parameters, L"Shininess", data.GetShininess()));
    auto enabled = parameters.find(L"IsDiffuseTextureEnabled");
    // Unlike the colours, this flag does not keep its default: a record without the key turns the
    // texture off.
    data.SetDiffuseTextureEnabled(enabled != parameters.end() && enabled->second.AsBool());
    // Only a file name: a record cannot point the texture outside the journal's folder.
    const std::wstring file = FilePath(Text(parameters, L"DiffuseTexureFileName")).GetFileName();
    if (!file.empty() && file != L"." && file != L"..") data.SetDiffuseTextureFile(context.ResolvePath(file));
    data.SetDiffuseTextureOffset(Vector2d(Number(parameters, L"DiffuseTexureOffset_X", 0),
                                          Number(parameters, L"DiffuseTexureOffset_Y", 0)));
    data.SetDiffuseTextureRotation(Number(parameters, L"DiffuseTexureRotation", 0));
    // Each axis of the scale falls back to 1, where offset and rotation fall back to 0, so a
    // record without placement keys leaves the texture unscaled, unmoved and unturned.
    data.SetDiffuseTextureScale(Vector2d(Number(parameters, L"DiffuseTexureScale_X", 1),
                                         Number(parameters, L"DiffuseTexureScale_Y", 1)));
    return data;
}

// The material instance of that uid, made from the record when the document has none.
IGraphicsMaterial* FindOrMakeInstance(IDocument* pDocument, const UniIdentity& uid, const CommandParameters& parameters,
                                      const JournalContext& context) {
    // A category's own material is passed over even if its uid matches, because only a material
    // without a target category counts as an instance. An instance that is found is returned as it
    // stands: the record's name and data are not written to it, so of two records with the same
    // uid the first one's data remains.
    for (IGraphicsMaterial* pMaterial : IGraphicsMaterial::GetAllGraphicsMaterials(pDocument))
        if (!pMaterial->GetTargetCategoryUid().IsValid() && pMaterial->GetBasicInformation()->GetElementUid() == uid)
            return pMaterial;
    OwnerPtr<IGraphicsMaterial> opMaterial = NewOwnerPtr<IGraphicsMaterial>();
    opMaterial->SetName(Text(parameters, L"Name"));
    opMaterial->SetOwnData(RecordMaterialData(parameters, context));
    // The new element takes the uid of the record, so that a later record with the same uid finds
    // it in the loop above instead of making a second one.
    opMaterial->SetElementUid(uid);
    // The move gives the material to the document, so opMaterial must not be used afterwards and
    // the caller gets a pointer it does not own. A null from AddElement stays null through the
    // cast, and the caller takes that as a refusal.
    return dynamic_cast<IGraphicsMaterial*>(pDocument->AddElement(OwnerPtr<IElement>(std::move(opMaterial))));
}

/*! "zmProjectMaterialSetCmd": a full record binds the category's material to the instance of
    "NoCategoryMaterialInstanceUid"; "CategoryUid" alone unbinds it. One transaction. */
bool ProjectMaterialSet(const CommandParameters& parameters, JournalContext& context) {
    // The checks from here to the transaction change nothing, so a record that fails one of them
    // leaves nothing to roll back.
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) return Fail(context, L"zmProjectMaterialSetCmd: no current document");
    const UniIdentity category = UniIdentity::FromGuidString(Text(parameters, L"CategoryUid"));
    if (!category.IsValid()) return Fail(context, L"zmProjectMaterialSetCmd: CategoryUid names no category");
    // The lookup goes from category to element id to element. The cast gives null for a missing
    // element and for one of another type, and both end in the same error.
    auto* pMaterial = dynamic_cast<IGraphicsMaterial*>(
        pDocument->GetElement(pDocument->GetGraphicsMaterialManager()->GetGraphicsMaterialIdByCategory(category)));
    if (!pMaterial) return Fail(context, L"zmProjectMaterialSetCmd: the category has no graphics material");
    const std::wstring instanceText = Text(parameters, L"NoCategoryMaterialInstanceUid");
    const UniIdentity instance = UniIdentity::FromGuidString(instanceText);
    // An empty text and a malformed one both yield an invalid identity, but only the empty one
    // means unbind. Without this test a damaged uid would unbind the material instead of failing.
    if (!instanceText.empty() && !instance.IsValid())
        return Fail(context, L"zmProjectMaterialSetCmd: NoCategoryMaterialInstanceUid is no identity");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"zmProjectMaterialSetCmd");
    if (!opTransaction) return Fail(context, L"zmProjectMaterialSetCmd: the document takes no transaction");
    bool done = true;
    if (!instance.IsValid()) {
        // Unbinding a material that has no instance counts as success: done stays true and the
        // transaction is committed without a change from here.
        if (pMaterial->IsBoundWithMaterialInstance()) done = pMaterial->UnbindMaterialInstance();
    } else {
        // The instance is made inside the transaction, so that the rollback below also covers a
        // new instance whose binding is refused. The && keeps the binding from being tried on a
        // null instance.
        IGraphicsMaterial* pInstance = FindOrMakeInstance(pDocument, instance, parameters, context);
        done = pInstance && pMaterial->BindMaterialInstance(pInstance->GetElementId());
    }
    if (!done) {
        opTransaction->Rollback();
        return Fail(context, L"zmProjectMaterialSetCmd: the document refused the material");
    }
    opTransaction->Commit();
    return true;
}

// "zmViewMaterialSetCmd" changes nothing: a view's materials follow its overrides.
bool ViewMaterialSet(const CommandParameters& parameters, JournalContext& context) {
    // The uid is still checked, so a malformed record reports an error although a good one has no
    // effect.
    if (!UniIdentity::FromGuidString(Text(parameters, L"CategoryUid")).IsValid())
        return Fail(context, L"zmViewMaterialSetCmd: CategoryUid names no category");
    return true;
}

// Without a library, or for a category the library does not know, the GUID text stands in for the
// name, so the printed line still tells which category is meant.
std::wstring CategoryName(IDocument* pDocument, const UniIdentity& category) {
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDocument);
    const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(category) : nullptr;
    return pCategory ? pCategory->GetName() : category.GetGuidString();
}

// Projection and section lines share this layout. The quotes keep an empty type name visible and
// show where a name with spaces ends.
std::wstring LineText(const Color& color, double width, const std::wstring& type) {
    return L"width " + FormatNumber(width) + L" colour " + color.ToText() + L" type \"" + type + L"\"";
}

// "style CATEGORY: ..." for each category of the current document that has a style.
bool PrintStyles(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    // A null document becomes a null manager here, so the one test below covers a missing
    // document, manager or library with a single error.
    const IGraphicsStyleManager* pManager = pDocument ? pDocument->GetGraphicsStyleManager() : nullptr;
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDocument);
    if (!pManager || !pLibrary) return Fail(context, L"print styles: no current document with styles");
    for (const ICategory* pCategory : pLibrary->GetAllCategories()) {
        const auto* pStyle =
            dynamic_cast<const IGraphicsStyle*>(pDocument->GetElement(pManager->GetGraphicsStyleIdByCategory(pCategory->GetUniIdentity())));
        // A category without a style is no error and simply gets no line.
        if (!pStyle) continue;
        // One data object, owned for this turn of the loop, feeds every field of the line.
        const OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
        context.Print(L"style " + pCategory->GetName() + L": colour " + opData->GetColor().ToText() + L" transparency " +
                      FormatNumber(opData->GetTransparency()) + L"; projection " +
                      LineText(opData->GetProjectionLineColor(), opData->GetProjectionLineWidth(),
                               opData->GetProjectionLineTypeName()) +
                      L"; section " +
                      LineText(opData->GetSectionLineColor(), opData->GetSectionLineWidth(),
                               opData->GetSectionLineTypeName()) +
                      L"; fill \"" + opData->GetProjectionFaceHatchPattern() + L"\" " +
                      opData->GetProjectionFaceHatchColor().ToText() + L" / \"" +
                      opData->GetSectionFaceHatchPattern() + L"\" " + opData->GetSectionFaceHatchColor().ToText());
    }
    return true;
}

// The texture is named only while it is enabled, and without its folder, so the text does not
// depend on where the journal lies.
std::wstring MaterialDataText(const IGraphicsMaterialData& data) {
    std::wstring text = L"diffuse " + data.GetDiffuse().ToText() + L" transparency " + FormatNumber(data.GetTransparency());
    if (data.IsDiffuseTextureEnabled()) text += L" texture " + FilePath(data.GetDiffuseTextureFile()).GetFileName();
    return text;
}

/*! "material ID "NAME" instance: DATA" for a material instance, "material ID CATEGORY -> NAME"
    (or "none") for a category's material. */
bool PrintMaterials(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) return Fail(context, L"print materials: no current document");
    const std::vector<IGraphicsMaterial*> materials = IGraphicsMaterial::GetAllGraphicsMaterials(pDocument);
    // An empty document still prints a line and succeeds; the loop then has nothing to do.
    if (materials.empty()) context.Print(L"materials: none");
    for (const IGraphicsMaterial* pMaterial : materials) {
        const std::wstring head = L"material " + std::to_wstring(pMaterial->GetElementId().AsInt64()) + L" ";
        // This is the same test FindOrMakeInstance uses to recognise an instance. An instance
        // prints its own data, a category's material only what it is bound to.
        if (!pMaterial->GetTargetCategoryUid().IsValid()) {
            context.Print(head + L"\"" + pMaterial->GetName() + L"\" instance: " + MaterialDataText(pMaterial->GetOwnData()));
            continue;
        }
        std::wstring name;
        // The call in the condition fills name and is evaluated before either branch, so the
        // quoted branch reads the name just written.
        context.Print(head + CategoryName(pDocument, pMaterial->GetTargetCategoryUid()) + L" -> " +
                      (pMaterial->GetMaterialInstanceName(name) ? L"\"" + name + L"\"" : std::wstring(L"none")));
    }
    return true;
}

// The flags a view's record sets, by the attribute's name.
std::wstring FlagsText(const IGraphicsStyleOverrideItems& flags) {
    // The order of the rows is the order in the output. A flag without a row would go unreported,
    // and a record with only that flag set would read "none".
    const std::pair<bool, const wchar_t*> all[] = {
        {flags.IsColorOverridden(), L"colour"},
        {flags.IsTransparencyOverridden(), L"transparency"},
        {flags.IsProjectionLineColorOverridden(), L"projection-colour"},
        {flags.IsProjectionLineWidthOverridden(), L"projection-width"},
        {flags.IsProjectionLineTypeNameOverridden(), L"projection-type"},
        {flags.IsSectionLineColorOverridden(), L"section-colour"},
        {flags.IsSectionLineWidthOverridden(), L"section-width"},
        {flags.IsSectionLineTypeNameOverridden(), L"section-type"},
        {flags.IsProjectionFaceHatchPatternOverridden(), L"projection-pattern"},
        {flags.IsSectionFaceHatchPatternOverridden(), L"section-pattern"},
    };
    std::wstring text;
    // The comma goes before every name but the first: colour and section-width together give
    // "colour,section-width".
    for (const auto& f : all)
        if (f.first) text += (text.empty() ? L"" : L",") + std::wstring(f.second);
    return text.empty() ? L"none" : text;
}

/*! "override VIEW CATEGORY: flags F[; projection ...; section ...; colour C transparency T][;
    material DATA][; hidden]" for each category a model view of the current document overrides
    (a flag set or a material) or hides. */
bool PrintViewOverrides(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) return Fail(context, L"print view-overrides: no current document");
    // Counts the lines of all views together, so the closing "none" appears once, and only if no
    // view produced a line.
    int printed = 0;
    for (const IModelView* pView : IModelView::GetAllModelViews(pDocument)) {
        // The list starts with the overridden categories and is then extended by the hidden ones,
        // so that one loop prints both.
        std::vector<UniIdentity> categories = pView->GetCategoriesWithGraphicsOverride();
        // Every category the document knows, its sub-categories (imported CAD layers) too.
        for (const ICategory* pCategory : ICategoryLibrary::Get(pDocument)->GetAllCategories()) {
            const UniIdentity& c = pCategory->GetUniIdentity();
            // The search keeps a category that is both overridden and hidden from appearing twice:
            // with A and B overridden and B and C hidden, the list is A, B, C.
            if (!pView->IsCategoryVisible(c) && std::find(categories.begin(), categories.end(), c) == categories.end())
                categories.push_back(c);
        }
        for (const UniIdentity& category : categories) {
            const auto record = pView->GetCategoryGraphicsStyleOverride(category);
            const OwnerPtr<IGraphicsMaterialData> opMaterial = pView->GetCategoryGraphicsMaterialOverride(category);
            // A record without flags changes nothing the view shows.
            if (record.first->IsEmpty() && !opMaterial && pView->IsCategoryVisible(category)) continue;
            // This refers into record, which lives until the end of this turn of the loop, so the
            // reference must not be kept beyond it.
            const IGraphicsStyleData& data = *record.second;
            std::wstring line = L"override " + pView->GetName() + L" " + CategoryName(pDocument, category) + L": flags " +
                                FlagsText(*record.first);
            // Without flags the view uses none of the style values, so they are left out. A
            // category that is only hidden reads "flags none; hidden".
            if (!record.first->IsEmpty())
                line += L"; projection " + LineText(data.GetProjectionLineColor(), data.GetProjectionLineWidth(),
                                                    data.GetProjectionLineTypeName()) +
                        L"; section " +
                        LineText(data.GetSectionLineColor(), data.GetSectionLineWidth(), data.GetSectionLineTypeName()) +
                        L"; colour " + data.GetColor().ToText() + L" transparency " + FormatNumber(data.GetTransparency());
            if (opMaterial) line += L"; material " + MaterialDataText(*opMaterial);
            if (!pView->IsCategoryVisible(category)) line += L"; hidden";
            context.Print(line);
            ++printed;
        }
    }
    if (printed == 0) context.Print(L"view-overrides: none");
    return true;
}

// "line-type "NAME": DESCRIPTION" for each line type of the current document, by id.
bool PrintLineTypes(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) return Fail(context, L"print line-types: no current document");
    const std::vector<ILineTypeNew*> lineTypes = ILineTypeNew::GetAllLineTypes(pDocument);
    // Having no line types is a result and not a failure; only a missing document is an error.
    if (lineTypes.empty()) context.Print(L"line-types: none");
    for (const ILineTypeNew* pLineType : lineTypes)
        context.Print(L"line-type \"" + pLineType->GetLineTypeData()->GetName() + L"\": " +
                      pLineType->GetLineTypeData()->GetDescription());
    return true;
}

// The names given here are the ones a journal must use: the command names select the replay
// functions, and the other words select what is printed.
struct Registrar {
    Registrar() {
        JournalPlayer::RegisterCommandReplay(L"zmProjectMaterialSetCmd", ProjectMaterialSet);
        JournalPlayer::RegisterCommandReplay(L"zmViewMaterialSetCmd", ViewMaterialSet);
        JournalPlayer::RegisterPrinter(L"styles", PrintStyles);
        JournalPlayer::RegisterPrinter(L"materials", PrintMaterials);
        JournalPlayer::RegisterPrinter(L"view-overrides", PrintViewOverrides);
        JournalPlayer::RegisterPrinter(L"line-types", PrintLineTypes);
    }
};
// No code refers to this object, as constructing it is its whole purpose: without it the player
// would not know these commands and printers. It is built during static initialization, so
// JournalPlayer has to accept registrations that early.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
