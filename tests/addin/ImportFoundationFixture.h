// The foundation converters run on their own: a family from the template of its category, the
// package's XML parsed from inline text, and the foundation helper pointed at maps of the test's.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "ImportRevitFixture.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/FamilyManager.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"
#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"

class ImportFoundationTest : public ImportRevitTest {
protected:
    void TearDown() override {
        m_opTransaction.Reset();
        ImportRevitTest::TearDown();
    }

    /*! A new family from the template, the sections (and root attributes) parsed, the helper
        pointed at this test's maps, a transaction open. */
    void Start(const std::wstring& templateName, const std::string& sections, const std::string& attributes = "") {
        m_opTransaction.Reset();
        ResetHost();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(templateName)));
        m_pFamily = CurrentDocument();
        ASSERT_NE(m_pFamily, nullptr);
        Parse(sections, attributes);
        m_opTransaction = vexa::IUserTransaction::Create(m_pFamily, L"测试");
        ASSERT_TRUE(m_opTransaction);
    }
    // The same on the family as it stands.
    void Parse(const std::string& sections, const std::string& attributes = "") {
        const std::string xml = fixtures::RevitFamilyXml(fixtures::FamilyAttributes("T.rfa") + " " + attributes, sections);
        ASSERT_TRUE(m_xml.load_string(xml.c_str()));
        m_category = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily)->GetFamilyInfo()->GetCategoryUid();
        m_planeMap.clear();
        m_sketchMap.clear();
        m_sketchPlaneMap.clear();
        m_pathMap.clear();
        m_curveMap.clear();
        m_profileMap.clear();
        Helper()->Init(&m_category, m_pFamily, m_xml, &m_planeMap, &m_sketchMap, &m_sketchPlaneMap, &m_pathMap,
                       &m_curveMap, &m_profileMap);
    }
    static helper::FoundationHelper* Helper() { return helper::FoundationHelper::Get(); }

    pugi::xml_node Section(const char* name) const { return m_xml.child("InterOpToTRAX").child(name); }
    // The n-th child (from 0) of the section.
    pugi::xml_node Child(const char* section, int n) const {
        pugi::xml_node node = Section(section).first_child();
        for (int i = 0; i < n && node; ++i) node = node.next_sibling();
        return node;
    }

    vexa::IReferencePlane* PlaneNamed(const std::wstring& name) const {
        for (vexa::IReferencePlane* p : m_pFamily->GetElementsOf<vexa::IReferencePlane>())
            if (p->GetName() == name) return p;
        return nullptr;
    }
    std::wstring NameOf(const vexa::ElementId& id) const {
        const vexa::IElement* p = id.IsValid() ? m_pFamily->GetElement(id) : nullptr;
        return p ? p->GetName() : L"";
    }
    // A plane of the test's own, after the template's.
    vexa::IReferencePlane* AddPlane(const std::wstring& name, const vexa::Vector3d& origin, const vexa::Vector3d& normal,
                                    int referenceType) {
        const vexa::Coordinate3d c(origin, normal);
        vexa::IReferencePlane* p = vexa::ReferencePlaneUtils::CreateByDirections(
            m_pFamily, origin, c.GetX(), c.GetY(), vexa::Vector2d(-500, -500), vexa::Vector2d(500, 500), 0);
        if (!p) return nullptr;
        p->SetName(name);
        p->SetReferenceType(referenceType);
        return p;
    }
    std::vector<vexa::IReferencePlane*> Planes() const { return m_pFamily->GetElementsOf<vexa::IReferencePlane>(); }

    pugi::xml_document m_xml;
    vexa::UniIdentity m_category;
    RevitIdMap m_planeMap, m_sketchMap, m_sketchPlaneMap, m_pathMap, m_curveMap, m_profileMap;
    vexa::OwnerPtr<vexa::IUserTransaction> m_opTransaction;
};
