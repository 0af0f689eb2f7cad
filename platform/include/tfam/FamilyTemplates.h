// Family documents built by code: the base every new family has, and the initialisers that make
// it a family of one kind (its category, reference planes and levels, parameters and default type).
#pragma once

#include <string>

#include "tfam/FamilyManager.h"
#include "vexa/Document.h"
#include "vexa/Parameters.h"

namespace tfam {

class FamilyDocumentUtility {
public:
    /*! A new family document of the category: the level "参照标高", the reference planes
        "中心(左/右)" and "中心(前/后)", the views "三维", "参照标高" (its plan) and the four
        elevations, and the family type "默认". It has no file of its own; an empty name gives it
        a unique temporary one. This content is its first state (no undo step leads behind it).
        Null for an invalid category. */
    static vexa::IDocument* CreateFamilyDocument(const vexa::UniIdentity& category, const std::wstring& name);
};

class StairData {
public:
    enum EnStairType { Straight = 0, LShaped = 1, Spiral = 2 };
};

/*! Each makes a family document one of its kind: sets the kind's category, adds the kind's
    reference planes and levels (unless bIsInPlace: an in-place family takes its project's) and
    the kind's parameters, with their values in the family type "默认". What the document has
    already is kept. False for a document that is no family or refuses the change. */
class FamTemplateUtility {
public:
    // The generic model: the horizontal plane "上下中心" at height 0.
    static bool InitGenericModelFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    /*! The family's definition of a built-in parameter (made when it has none, hidden from the user,
        under the built-in name) holding the value in every type; null for an identity that is no
        built-in one, a document that is no family or a refused change. */
    static vexa::FamilyParameterDefinition* AddBuiltInParameterDefination(vexa::IDocument* pDocument,
                                                                         const vexa::UniIdentity& uid,
                                                                         const std::wstring& valueText);
    static bool InitLineFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitRectangleColumnFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitDoorFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitWindowFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitBeamFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    // A curtain wall is divided by a grid instead of having a thickness.
    static bool InitWallFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace, bool bIsCurtainWall);
    static bool InitProfileFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitFloorFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitRoofFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    static bool InitStairFamilyDocument(vexa::IDocument* pDocument, StairData::EnStairType stairType);
    static bool InitRailingFamilyDocument(vexa::IDocument* pDocument);
    static bool InitFamilyBasedOnProfileFamilyDocument(vexa::IDocument* pDocument, bool bIsInPlace);
    /*! The initialiser of the category's kind (a point family gets its category only). For
        BICU_AIR_PIPE_FITTINGS the fitting kind picks the fitting: "Elbow" (also for an empty
        text), "Tee", "Cross" or "Transition". The section shape type is the host's (a column
        is made rectangular). False for a category without a kind and an unknown fitting. */
    static bool InitFamilyDocument(vexa::IDocument* pDocument, const vexa::UniIdentity& category, int sectionShapeType,
                                   bool bIsInPlace, const std::wstring& fittingKind = std::wstring());

    /*! Gives the family the built-in parameter of that identity with the value. A family without
        it gets the definition the overload above makes (the value in every type), with the instance
        flag and process type given; one that has it (a template's own) takes the value in its
        current type. The shared flag, the description and the family parameter type are kept for
        the callers: the built-in's own kind decides. False for no family, an identity that is no
        built-in, or a refused change. */
    static bool AddBuiltInParameterDefination(vexa::IDocument* pDocument,
                                              vexa::OwnerPtr<vexa::IParameterValueStorage> opValue,
                                              const vexa::UniIdentity& builtInUid, bool isInstance, bool isShared,
                                              const std::wstring& description, vexa::ParameterProcessType processType,
                                              FamilyParameterType familyParameterType);
};

/*! The dimensions templates draw between their planes and levels, made by the area that owns
    dimensions, which registers its maker at load. */
class FamTemplateDimensions {
public:
    /*! A dimension from one element to the other, labelled with the definition when one is given,
        else locked at the distance it measures; a dimension already between them is kept. */
    using Maker = bool (*)(vexa::IDocument* pDocument, const vexa::ElementId& from, const vexa::ElementId& to,
                           const vexa::ElementId& labelId);
    static void SetMaker(Maker maker);
    // False without a maker.
    static bool Make(vexa::IDocument* pDocument, const vexa::ElementId& from, const vexa::ElementId& to,
                     const vexa::ElementId& labelId);
};

/*! The duct fittings: all of the category BICU_AIR_PIPE_FITTINGS, each with its own connecting
    planes and sizes. */
class FamMEPTemplates {
public:
    static bool InitElbowFamilyDocument(vexa::IDocument* pDocument);
    static bool InitTeeFamilyDocument(vexa::IDocument* pDocument);
    static bool InitCrossFamilyDocument(vexa::IDocument* pDocument);
    static bool InitTransitionFamilyDocument(vexa::IDocument* pDocument);
};

}  // namespace tfam
