/*
 * Checks when renderers share a material and when they get a copy of their own, and how a material
 * stores properties and keywords. SharedMaterial returns what the renderer uses at the moment,
 * while GetMaterial first makes a private copy if there is none yet. The tests therefore compare
 * addresses as well as values, and the order of the two calls matters. Textures looked up by name
 * are shared in the same spirit.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class MaterialTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lamp_ = &Assets::CreateData<Material>("Materials/Lamp", "Lamp");
    }
    MeshRenderer& Renderer(const char* name) {
        return Entity::Create(name).AddComponent<MeshRenderer>(Handle<Material>(lamp_));
    }

    // Made through Assets anew for each test and used as the one material that all renderers start
    // with.
    Material* lamp_ = nullptr;
};

TEST_F(MaterialTest, SharedEditShowsOnEveryUserButNotOnOwnCopy) {
    MeshRenderer& a = Renderer("A");
    MeshRenderer& b = Renderer("B");
    MeshRenderer& c = Renderer("C");
    Material& own = c.GetMaterial();  // c takes its own copy before the edit

    // The edit goes through one renderer but lands in the common material, so b shows it without
    // being touched.
    a.SharedMaterial()->EnableKeyword("_EMISSION");
    a.SharedMaterial()->SetColor("_EmissionColor", Color::Green());

    for (const MeshRenderer* r : {&a, &b}) {
        EXPECT_TRUE(r->SharedMaterial()->IsKeywordEnabled("_EMISSION"));
        EXPECT_EQ(r->SharedMaterial()->GetColor("_EmissionColor"), Color::Green());
    }
    // Making the copy also replaced what SharedMaterial returns for this renderer.
    EXPECT_EQ(c.SharedMaterial(), &own);
    EXPECT_FALSE(own.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(own.HasProperty("_EmissionColor"));
    EXPECT_EQ(own.Name(), "Lamp (Instance)");

    own.SetColor(Color::Red());  // and the copy's edits stay with it
    // Still the default white, as no test step gave the lamp a base colour.
    EXPECT_EQ(lamp_->GetColor(), Color::White());
}

TEST_F(MaterialTest, OwnCopyIsMadeOnceAndDroppedWhenASharedMaterialIsAssigned) {
    MeshRenderer& r = Renderer("R");
    Material& first = r.GetMaterial();
    EXPECT_EQ(&r.GetMaterial(), &first);

    r.SetSharedMaterial(lamp_);
    // Checked before GetMaterial is called again, since that call puts a new copy in the lamp's
    // place.
    EXPECT_EQ(r.SharedMaterial(), lamp_);
    EXPECT_NE(&r.GetMaterial(), lamp_);
}

TEST_F(MaterialTest, InstantiatedRendererGetsItsOwnCopyOfAnOwnMaterial) {
    MeshRenderer& original = Renderer("Car");
    original.GetMaterial().SetColor(Color::Blue());
    Entity& clone = Instantiate(original.GetEntity());
    MeshRenderer* copy = clone.GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    // The clone starts with the colour of the original's private copy, not with that of the lamp
    // it came from.
    EXPECT_EQ(copy->SharedMaterial()->GetColor(), Color::Blue());
    // Black on the clone and blue on the original can only both hold if the two have separate
    // materials.
    copy->GetMaterial().SetColor(Color::Black());
    EXPECT_EQ(original.SharedMaterial()->GetColor(), Color::Blue());
}

TEST_F(MaterialTest, PropertiesByNameAndKeywordsWithTheirDefaults) {
    Material m("M");
    // Reading a property that was never set gives a default: zero, white or an empty handle. The
    // read must not create the entry, which HasProperty confirms.
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::White());
    EXPECT_FALSE(m.GetTexture("_EmissionMap"));
    EXPECT_FALSE(m.HasProperty("_Glossiness"));

    Texture& red = Assets::CreateData<Texture>("Textures/Red", "Red", 1, 1);
    // The version is compared only as "greater", so the test does not depend on how many steps
    // each change adds.
    const uint64_t before = m.Version();
    m.SetFloat("_Glossiness", 0.25f);
    m.SetTexture("_EmissionMap", &red);
    m.SetFloat("_Glossiness", 0.5f);  // overwrites, keeps one entry
    EXPECT_GT(m.Version(), before);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m.Floats().size(), 1u);
    EXPECT_EQ(m.GetTexture("_EmissionMap").Get(), &red);

    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    // Enabling twice keeps one entry, so a single disable is enough to turn the keyword off.
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that is not enabled does nothing.
    m.DisableKeyword("_NOT_THERE");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, TexturesByNameAreSharedAndUnsafeNamesRefused) {
    const Handle<Texture> a = Texture::Named("Grn_Emissive");
    EXPECT_TRUE(a);
    EXPECT_EQ(Texture::Named("Grn_Emissive"), a);
    EXPECT_EQ(a->Name(), "Grn_Emissive");
    // A name that climbs out of its folder gives an empty handle, and the log names the refused
    // text.
    EXPECT_FALSE(Texture::Named("../secret"));
    EXPECT_TRUE(LogContains(LogLevel::Error, "../secret"));
}

}  // namespace
}  // namespace eng
