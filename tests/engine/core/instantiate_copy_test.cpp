// Instantiate copies every setting of every component type: each row sets every setting of one
// type to a value other than its default and checks that the copy carries it. Run-time state
// (plays, particles, bodies, listeners, focus) is not copied.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/value_text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace eng {
namespace {

using testing::ValueText;

// An object outside the copied tree is the same object; one inside is the copy's counterpart, so
// it is named by where it sits in its own tree.
std::string ValueText(const Object* o, const Component& holder) {
    // Both sides of a comparison go through here, so an unset reference reads the same on the
    // original and on the copy.
    if (o == nullptr) return "none";
    // Assets such as textures and materials are not components; the cast gives null for them and
    // they are named by address below.
    const auto* c = dynamic_cast<const Component*>(o);
    // The holder's own root decides what counts as inside. A copy whose reference still led to the
    // original's child would have a different root, read as "outside:" with an address, and fail
    // against the original's "inside:Inside".
    if (c != nullptr && &c->GetTransform().Root() == &holder.GetTransform().Root()) {
        return c->GetTransform().Parent() == nullptr ? "inside:root"
                                                     : "inside:" + c->GetEntity().Name();
    }
    // The address is the identity here: two texts match just when both holders refer to the very
    // same object.
    return fmt::format("outside:{}", static_cast<const void*>(o));
}

// One line of the table. The std::function hides the component type, so rows for different types
// fit in one vector and the test can run them all alike.
struct Row {
    const char* type;
    // Sets every setting on a component of `original` (whose child is `inside`), makes a default
    // one on `fresh`, copies `original` and checks the copy against both.
    std::function<void(Entity& original, Entity& inside, Entity& fresh)> run;
};

// A setting's name and a function that turns its value into text. Text lets settings of unrelated
// types share one comparison, and a failure prints both values.
template <class T>
using Probe = std::pair<const char*, std::function<std::string(const T&)>>;

// Gives the component a row works on. An entity already has its Transform, so that one is fetched
// and not added; if constexpr keeps AddComponent<Transform> from being instantiated at all.
template <class T>
T& Add(Entity& e) {
    if constexpr (std::is_same_v<T, Transform>) {
        return e.GetTransform();
    } else {
        return e.AddComponent<T>();
    }
}

// Builds a row from a setter and its probes. Nothing runs yet: the returned function does the work
// when the test calls it with fresh entities.
template <class T>
Row Of(const char* type, std::function<void(T&, Entity& inside)> set,
       std::vector<Probe<T>> probes) {
    // The setter and probes are captured by value, because the row runs long after the arguments
    // of Of are gone.
    return {type, [set, probes](Entity& original, Entity& inside, Entity& fresh) {
                T& changed = Add<T>(original);
                // Untouched after it is added, so it shows what a copy would hold if Instantiate
                // forgot a setting.
                const T& defaults = Add<T>(fresh);
                set(changed, inside);
                // The copy is made after the setter has run, since it can carry just what the
                // original holds at this moment.
                const Entity& copy = Instantiate(original);
                const T* copied = copy.GetComponent<T>();
                // A failed ASSERT returns from this function alone, so the rows after it still
                // run. That works because the function returns void.
                ASSERT_NE(copied, nullptr) << "left out of the copy";
                for (const auto& [name, probe] : probes) {
                    SCOPED_TRACE(name);
                    // Guards the table itself. If the setter left a setting at its default, a copy
                    // that dropped it would hold the same value and the check below would pass
                    // without proving anything.
                    EXPECT_NE(probe(changed), probe(defaults))
                        << "the row leaves it at its default";
                    // The real check, made on text, so a reference to a part of the tree matches
                    // its counterpart although the addresses differ.
                    EXPECT_EQ(probe(*copied), probe(changed));
                }
            }};
}

// Creating data again under a used path replaces the asset and empties the handles to the old one,
// so an existing texture is loaded instead.
Handle<Texture> SomeTexture() {
    static const std::string path = "Textures/CopyTest";
    if (Assets::HasData(path)) return Assets::Load<Texture>(path);
    return &Assets::CreateData<Texture>(path, "CopyTest", 2, 2);
}

// The same load-or-create step for any asset type, with the constructor arguments passed on. The
// caller evaluates those arguments even when the asset exists already and they go unused.
template <class T>
Handle<T> Asset(const std::string& path, auto&&... args) {
    if (Assets::HasData(path)) return Assets::Load<T>(path);
    return &Assets::CreateData<T>(path, std::forward<decltype(args)>(args)...);
}

// The table of the first test. A new setting needs both a line in the setter and a probe: with a
// probe alone the default check fails, and with a setter line alone nothing is compared. A new
// component type needs a row of its own.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    rows.push_back(Of<Transform>(
        "Transform",
        [](Transform& t, Entity&) {
            // Each axis has its own number, so a copy that mixed up the axes would not give the
            // same vector.
            t.SetLocalPosition({1, 2, 3});
            t.SetLocalRotation(Quat::Euler(10, 20, 30));
            t.SetLocalScale({2, 3, 4});
        },
        {{"localPosition", [](const Transform& t) { return ValueText(t.LocalPosition()); }},
         {"localRotation", [](const Transform& t) { return ValueText(t.LocalRotation()); }},
         {"localScale", [](const Transform& t) { return ValueText(t.LocalScale()); }}}));
    rows.push_back(Of<Camera>(
        "Camera",
        [](Camera& c, Entity&) {
            // The enabled flag counts as a setting too and must reach the copy, even for a camera
            // that is switched off.
            c.SetEnabled(false);
            c.SetDepth(3);
            c.SetFieldOfView(40);
            c.SetNearClipPlane(0.5f);
            c.SetFarClipPlane(800);
            // Field of view and orthographic size are both set, because both must be copied
            // whichever projection is in use.
            c.SetOrthographic(true);
            c.SetOrthographicSize(9);
            c.SetViewportRect({0.1f, 0.2f, 0.5f, 0.6f});
            // Bits 0 to 3 are set, so the mask is neither empty nor full.
            c.SetCullingMask(0x0F);
            c.SetClearFlags(CameraClear::SolidColor);
            c.SetBackgroundColor({0.5f, 0.4f, 0.3f, 1});
            // The render texture is an asset outside the tree, so the probe compares its address
            // and the copy has to draw into the same texture.
            c.SetTargetTexture(Asset<RenderTexture>("Textures/CopyTarget", "CopyTarget", 64, 32));
            c.SetInvertCulling(true);
            // Both matrices are given outright, in addition to the lens settings above, and have
            // probes of their own.
            c.SetWorldToCameraMatrix(Mat4::Translate({1, 2, 3}));
            c.SetProjectionMatrix(Mat4::Scale({2, 2, 2}));
        },
        {{"enabled", [](const Camera& c) { return ValueText(c.IsEnabled()); }},
         {"depth", [](const Camera& c) { return ValueText(c.Depth()); }},
         {"fieldOfView", [](const Camera& c) { return ValueText(c.FieldOfView()); }},
         {"near", [](const Camera& c) { return ValueText(c.NearClipPlane()); }},
         {"far", [](const Camera& c) { return ValueText(c.FarClipPlane()); }},
         {"orthographic", [](const Camera& c) { return ValueText(c.Orthographic()); }},
         {"orthographicSize", [](const Camera& c) { return ValueText(c.OrthographicSize()); }},
         {"viewport", [](const Camera& c) { return ValueText(c.ViewportRect()); }},
         {"cullingMask", [](const Camera& c) { return ValueText(c.CullingMask()); }},
         {"clear", [](const Camera& c) { return ValueText(c.ClearFlags()); }},
         {"background", [](const Camera& c) { return ValueText(c.BackgroundColor()); }},
         {"target", [](const Camera& c) { return ValueText(c.TargetTexture(), c); }},
         {"invertCulling", [](const Camera& c) { return ValueText(c.InvertCulling()); }},
         {"view", [](const Camera& c) { return ValueText(c.WorldToCameraMatrix()); }},
         {"projection", [](const Camera& c) { return ValueText(c.ProjectionMatrix()); }}}));
    rows.push_back(
        Of<Light>("Light",
                  [](Light& l, Entity&) {
                      // Made a spot light, the type that the spot angle set below belongs to.
                      l.SetType(LightType::Spot);
                      l.SetColor({1, 0.5f, 0.25f, 1});
                      l.SetIntensity(2.5f);
                      l.SetRange(40);
                      l.SetSpotAngle(55);
                      l.SetShadows(true);
                  },
                  {{"type", [](const Light& l) { return ValueText(l.Type()); }},
                   {"color", [](const Light& l) { return ValueText(l.GetColor()); }},
                   {"intensity", [](const Light& l) { return ValueText(l.Intensity()); }},
                   {"range", [](const Light& l) { return ValueText(l.Range()); }},
                   {"spotAngle", [](const Light& l) { return ValueText(l.SpotAngle()); }},
                   {"shadows", [](const Light& l) { return ValueText(l.Shadows()); }}}));
    // MeshFilter has two rows because it can show a mesh it shares or one it owns. This row leaves
    // the mesh shared, so original and copy must point at the same object.
    rows.push_back(Of<MeshFilter>(
        "MeshFilter (shared mesh)",
        [](MeshFilter& f, Entity&) { f.SetSharedMesh(Primitives::Get(PrimitiveType::Sphere)); },
        {{"sharedMesh", [](const MeshFilter& f) { return ValueText(f.SharedMesh(), f); }}}));
    rows.push_back(Of<MeshFilter>(
        "MeshFilter (own mesh)",
        [](MeshFilter& f, Entity&) {
            // The shared box is the starting point; the GetMesh calls below then work on a mesh of
            // the filter's own, which the ownMesh probe confirms.
            f.SetSharedMesh(Primitives::Get(PrimitiveType::Box));
            // As many vertices as the mesh had, so its triangle indices stay in range. All of them
            // sit at (0, 5, 0), so the first one is enough to recognise the edited mesh.
            const std::vector<Vec3> lifted(f.GetMesh().Vertices().size(), Vec3{0, 5, 0});
            f.GetMesh().SetVertices(lifted);
        },
        {{"ownMesh", [](const MeshFilter& f) { return ValueText(f.HasOwnMesh()); }},
         {"ownVertices",
          [](const MeshFilter& f) {
              // The default filter was given no mesh, so a missing or empty one reads "none" and
              // front() is never called on an empty list.
              const Mesh* m = f.ShownMesh();
              return m == nullptr || m->Vertices().empty() ? "none"
                                                           : ValueText(m->Vertices().front());
          }},
         {"ownMeshIsItsOwn", [](const MeshFilter& f) {
              // Each filter owns a different mesh object: the copy never shares the original's.
              return f.HasOwnMesh() && f.ShownMesh() != f.SharedMesh() ? "own" : "shared";
          }}}));
    rows.push_back(Of<MeshRenderer>(
        "MeshRenderer",
        [](MeshRenderer& r, Entity&) {
            // Two slots cover both cases in one row: the first is turned into the renderer's own
            // material, the second stays shared.
            r.SetSharedMaterials({Asset<Material>("Materials/CopyA", "CopyA"),
                                  Asset<Material>("Materials/CopyB", "CopyB")});
            r.GetMaterial().SetColor({0, 1, 0, 1});  // slot 0 becomes the renderer's own
        },
        {{"slots", [](const MeshRenderer& r) { return ValueText(r.MaterialCount()); }},
         {"ownColor",
          [](const MeshRenderer& r) {
              // Compared by colour and not by address, because the copy has its own material here
              // and the two addresses are meant to differ.
              const Material* m = r.SharedMaterial();
              return m == nullptr ? "none" : ValueText(m->GetColor());
          }},
         {"sharedSlot", [](const MeshRenderer& r) {
              // Slot 1 was never made the renderer's own, so the copy must refer to the same
              // asset. The count is checked first because the default renderer may have no second
              // slot to index.
              return r.MaterialCount() < 2 ? "none" : ValueText(r.SharedMaterials()[1].Get(), r);
          }}}));
    rows.push_back(Of<ParticleSystem>(
        "ParticleSystem",
        [](ParticleSystem& p, Entity&) {
            // The settings travel as one struct and are set in a single call, but each field has a
            // probe of its own, so a failure names the field that was lost.
            ParticleSystem::Settings s;
            s.duration = 2;
            s.looping = false;
            s.playOnAwake = false;
            s.startLifetime = 3;
            s.startSpeed = 7;
            s.startSize = 0.5f;
            s.startColor = {1, 0, 0, 1};
            s.gravityModifier = 0.3f;
            s.endSize = 3;
            s.endAlpha = 0.2f;
            s.rateOverTime = 25;
            s.maxParticles = 50;
            p.SetSettings(s);
            // Emission is switched on the system itself and is not a field of Settings, so copying
            // the struct alone would miss it.
            p.SetEmissionEnabled(false);
        },
        {{"duration", [](const ParticleSystem& p) { return ValueText(p.GetSettings().duration); }},
         {"looping", [](const ParticleSystem& p) { return ValueText(p.GetSettings().looping); }},
         {"playOnAwake",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().playOnAwake); }},
         {"startLifetime",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().startLifetime); }},
         {"startSpeed",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().startSpeed); }},
         {"startSize",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().startSize); }},
         {"startColor",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().startColor); }},
         {"gravityModifier",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().gravityModifier); }},
         {"endSize", [](const ParticleSystem& p) { return ValueText(p.GetSettings().endSize); }},
         {"endAlpha", [](const ParticleSystem& p) { return ValueText(p.GetSettings().endAlpha); }},
         {"rateOverTime",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().rateOverTime); }},
         {"maxParticles",
          [](const ParticleSystem& p) { return ValueText(p.GetSettings().maxParticles); }},
         {"emission", [](const ParticleSystem& p) { return ValueText(p.EmissionEnabled()); }}}));
    rows.push_back(Of<TextMesh>(
        "TextMesh",
        [](TextMesh& t, Entity&) {
            // These digits are compared as text and never read as a number.
            t.SetText("88");
            t.SetColor({1, 1, 0, 1});
            t.SetFontSize(30);
            t.SetCharacterSize(0.2f);
            t.SetAnchor(TextAnchor::LowerRight);
        },
        {{"text", [](const TextMesh& t) { return ValueText(t.Text()); }},
         {"color", [](const TextMesh& t) { return ValueText(t.GetColor()); }},
         {"fontSize", [](const TextMesh& t) { return ValueText(t.FontSize()); }},
         {"characterSize", [](const TextMesh& t) { return ValueText(t.CharacterSize()); }},
         {"anchor", [](const TextMesh& t) { return ValueText(t.Anchor()); }}}));
    rows.push_back(Of<AudioSource>(
        "AudioSource",
        [](AudioSource& a, Entity&) {
            // The clip is recognised by its address, so a flat 0.1 second signal is enough; its
            // sound is never checked.
            a.SetClip(Asset<AudioClip>(
                "Audio/CopyBeep",
                AudioClip::Synthesize("CopyBeep", 0.1f, [](float) { return 0.5f; })));
            auto mixer = Asset<AudioMixer>("Audio/CopyMixer", "CopyMixer");
            // The mixer may have been loaded with the group already in it, so the group is looked
            // up first and added if it is missing.
            AudioMixerGroup* group = mixer->FindGroup("Sfx");
            // Like the clip, the group lies outside the copied tree: the copy must play into this
            // same group and not into one of its own.
            a.SetOutputGroup(group != nullptr ? group : &mixer->AddGroup("Sfx"));
            a.SetVolume(0.4f);
            a.SetPitch(1.5f);
            a.SetSpatialBlend(1);
            a.SetMinDistance(5);
            a.SetMaxDistance(80);
            a.SetLoop(true);
            a.SetMute(true);
            // Both flags are probed as plain settings; whether a source is really playing is the
            // next test's subject.
            a.SetPlayOnAwake(false);
        },
        {{"clip", [](const AudioSource& a) { return ValueText(a.Clip().Get(), a); }},
         {"output", [](const AudioSource& a) { return ValueText(a.OutputGroup().Get(), a); }},
         {"volume", [](const AudioSource& a) { return ValueText(a.Volume()); }},
         {"pitch", [](const AudioSource& a) { return ValueText(a.Pitch()); }},
         {"spatialBlend", [](const AudioSource& a) { return ValueText(a.SpatialBlend()); }},
         {"minDistance", [](const AudioSource& a) { return ValueText(a.MinDistance()); }},
         {"maxDistance", [](const AudioSource& a) { return ValueText(a.MaxDistance()); }},
         {"loop", [](const AudioSource& a) { return ValueText(a.Loop()); }},
         {"mute", [](const AudioSource& a) { return ValueText(a.Mute()); }},
         {"playOnAwake", [](const AudioSource& a) { return ValueText(a.PlayOnAwake()); }}}));
    // The enabled flag is probed alone here, so the row mainly shows that the component itself
    // reaches the copy.
    rows.push_back(Of<AudioListener>(
        "AudioListener (no settings of its own)",
        [](AudioListener& l, Entity&) { l.SetEnabled(false); },
        {{"enabled", [](const AudioListener& l) { return ValueText(l.IsEnabled()); }}}));
    rows.push_back(Of<Rigidbody>(
        "Rigidbody",
        [](Rigidbody& b, Entity&) {
            b.SetMass(1400);
            b.SetDrag(0.1f);
            b.SetAngularDrag(0.5f);
            b.SetMaxAngularVelocity(20);
            b.SetKinematic(true);
            b.SetUseGravity(false);
            // Two flags joined into one mask; a copy that kept just one of them would give a
            // different number.
            b.SetConstraints(kFreezeRotationX | kFreezePositionY);
            // Off the origin on two axes, so it cannot be mistaken for a centre left at zero.
            b.SetCentreOfMass({0, -0.5f, 0.2f});
        },
        {{"mass", [](const Rigidbody& b) { return ValueText(b.Mass()); }},
         {"drag", [](const Rigidbody& b) { return ValueText(b.Drag()); }},
         {"angularDrag", [](const Rigidbody& b) { return ValueText(b.AngularDrag()); }},
         {"maxAngularVelocity",
          [](const Rigidbody& b) { return ValueText(b.MaxAngularVelocity()); }},
         {"kinematic", [](const Rigidbody& b) { return ValueText(b.IsKinematic()); }},
         {"useGravity", [](const Rigidbody& b) { return ValueText(b.UseGravity()); }},
         {"constraints", [](const Rigidbody& b) { return ValueText(b.Constraints()); }},
         {"centreOfMass", [](const Rigidbody& b) { return ValueText(b.CentreOfMass()); }}}));
    // Settings common to the four collider rows, written against the base class. The rows capture
    // this lambda by value, because it is a local of Rows and they run after Rows has returned.
    auto colliderSettings = [](Collider& c) {
        c.SetTrigger(true);
        PhysicMaterial m;
        m.name = "Ice";
        m.dynamicFriction = 0.05f;
        m.staticFriction = 0.1f;
        m.bounciness = 0.3f;
        // The two combine modes differ, so a copy that swapped them would show up in the material
        // text.
        m.frictionCombine = MaterialCombine::Minimum;
        m.bounceCombine = MaterialCombine::Maximum;
        c.SetMaterial(m);
    };
    // Probes take the concrete collider type, so the common ones are generated once per type. T
    // appears in no parameter and cannot be deduced, which is why the calls spell out
    // operator()<BoxCollider>().
    auto colliderProbes = []<class T>() -> std::vector<Probe<T>> {
        return {{"trigger", [](const T& c) { return ValueText(c.IsTrigger()); }},
                {"material", [](const T& c) {
                     const PhysicMaterial& m = c.Material();
                     // All six fields go into one text, so a change in any of them fails the
                     // single material probe. The enums are cast to int so that fmt can print
                     // them.
                     return fmt::format("{} {} {} {} {} {}", m.name, m.dynamicFriction,
                                        m.staticFriction, m.bounciness,
                                        static_cast<int>(m.frictionCombine),
                                        static_cast<int>(m.bounceCombine));
                 }}};
    };
    {
        // A fresh list for this type; the shape's own probes are appended to the common ones.
        auto probes = colliderProbes.operator()<BoxCollider>();
        probes.push_back({"centre", [](const BoxCollider& c) { return ValueText(c.Centre()); }});
        probes.push_back({"size", [](const BoxCollider& c) { return ValueText(c.Size()); }});
        rows.push_back(Of<BoxCollider>(
            "BoxCollider",
            [colliderSettings](BoxCollider& c, Entity&) {
                // The common settings come first, then those a box alone has; the sphere, capsule
                // and mesh rows follow the same pattern.
                colliderSettings(c);
                c.SetCentre({0, 1, 0});
                c.SetSize({2, 1, 4});
            },
            probes));
    }
    {
        // The sphere swaps the size probe for a radius; trigger and material are checked again,
        // since each collider type has to carry them itself.
        auto probes = colliderProbes.operator()<SphereCollider>();
        probes.push_back({"centre", [](const SphereCollider& c) { return ValueText(c.Centre()); }});
        probes.push_back({"radius", [](const SphereCollider& c) { return ValueText(c.Radius()); }});
        rows.push_back(Of<SphereCollider>(
            "SphereCollider",
            [colliderSettings](SphereCollider& c, Entity&) {
                colliderSettings(c);
                // Moved along z here, where the box row moves its centre along y and the capsule
                // row along x.
                c.SetCentre({0, 0, 1});
                c.SetRadius(2);
            },
            probes));
    }
    {
        // Radius, height and direction are probed one by one, so a failure tells which part of the
        // capsule was lost.
        auto probes = colliderProbes.operator()<CapsuleCollider>();
        probes.push_back(
            {"centre", [](const CapsuleCollider& c) { return ValueText(c.Centre()); }});
        probes.push_back(
            {"radius", [](const CapsuleCollider& c) { return ValueText(c.Radius()); }});
        probes.push_back(
            {"height", [](const CapsuleCollider& c) { return ValueText(c.Height()); }});
        probes.push_back(
            {"direction", [](const CapsuleCollider& c) { return ValueText(c.Direction()); }});
        rows.push_back(Of<CapsuleCollider>(
            "CapsuleCollider",
            [colliderSettings](CapsuleCollider& c, Entity&) {
                colliderSettings(c);
                c.SetCentre({1, 0, 0});
                c.SetRadius(0.25f);
                c.SetHeight(3);
                // The axis has to differ from a new capsule's, or the default check in Of fails.
                c.SetDirection(CapsuleCollider::kZ);
            },
            probes));
    }
    {
        auto probes = colliderProbes.operator()<MeshCollider>();
        // The mesh is held through a shared_ptr, so the raw address tells whether the copy uses
        // the same mesh and has not duplicated it.
        probes.push_back({"mesh", [](const MeshCollider& c) {
                              return fmt::format("{}",
                                                 static_cast<const void*>(c.SharedMesh().get()));
                          }});
        probes.push_back({"convex", [](const MeshCollider& c) { return ValueText(c.Convex()); }});
        rows.push_back(Of<MeshCollider>(
            "MeshCollider",
            [colliderSettings](MeshCollider& c, Entity&) {
                colliderSettings(c);
                auto mesh = std::make_shared<CollisionMesh>();
                mesh->name = "Ramp";
                // One triangle is the smallest usable mesh; its indices 0, 1 and 2 name the three
                // vertices exactly once.
                mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
                mesh->indices = {0, 1, 2};
                c.SetMesh(mesh);
                c.SetConvex(true);
            },
            probes));
    }
    rows.push_back(
        Of<Canvas>("Canvas",
                   [](Canvas& c, Entity&) {
                       // The size is set on Display and not on this canvas, so the default canvas
                       // sees it too. The two scale factors must therefore differ through the
                       // canvas settings alone.
                       Display::SetSize(960, 540);  // half the reference size
                       c.SetSortOrder(4);
                       // Width gives 960 / 1920 = 0.5 and height 540 / 1080 = 0.5, so the factor
                       // is 0.5 however the two are weighted.
                       c.SetScaleWithScreenSize({1920, 1080}, 0.5f);
                   },
                   {{"sortOrder", [](const Canvas& c) { return ValueText(c.SortOrder()); }},
                    {"scaleMode", [](const Canvas& c) { return ValueText(c.ScaleMode()); }},
                    {"scaleFactor", [](const Canvas& c) { return ValueText(c.ScaleFactor()); }}}));
    rows.push_back(Of<RectTransform>(
        "RectTransform",
        [](RectTransform& r, Entity&) {
            // One call sets all five values that the probes read back separately.
            r.Set({0, 0.1f}, {1, 0.9f}, {0, 1}, {12, -8}, {-20, 30});
        },
        {{"anchorMin", [](const RectTransform& r) { return ValueText(r.AnchorMin()); }},
         {"anchorMax", [](const RectTransform& r) { return ValueText(r.AnchorMax()); }},
         {"pivot", [](const RectTransform& r) { return ValueText(r.Pivot()); }},
         {"anchoredPosition",
          [](const RectTransform& r) { return ValueText(r.AnchoredPosition()); }},
         {"sizeDelta", [](const RectTransform& r) { return ValueText(r.SizeDelta()); }}}));
    rows.push_back(
        Of<Text>("Text",
                 [](Text& t, Entity&) {
                     t.SetText("Lap 3");
                     t.SetFontSize(28);
                     t.SetAlignment(TextAnchor::MiddleCenter);
                     t.SetRichText(false);
                     // The probe compares what Font() returns; this row does not look at how the
                     // text is drawn.
                     t.SetFont("DejaVuSans-Bold");
                     t.SetColor({0, 0, 1, 1});
                     t.SetRaycastTarget(false);
                 },
                 {{"text", [](const Text& t) { return ValueText(t.GetText()); }},
                  {"fontSize", [](const Text& t) { return ValueText(t.FontSize()); }},
                  {"alignment", [](const Text& t) { return ValueText(t.Alignment()); }},
                  {"richText", [](const Text& t) { return ValueText(t.RichText()); }},
                  {"font", [](const Text& t) { return ValueText(t.Font()); }},
                  {"color", [](const Text& t) { return ValueText(t.GetColor()); }},
                  {"raycastTarget", [](const Text& t) { return ValueText(t.RaycastTarget()); }}}));
    rows.push_back(
        Of<Image>("Image",
                  [](Image& i, Entity&) {
                      // The sprite is probed after the texture has been set as well, so the row
                      // also needs the two settings to stand side by side.
                      i.SetSprite("Flag");
                      i.SetTexture(SomeTexture());
                      // Filled is the image type that the fill method, origin and amount below
                      // apply to.
                      i.SetType(ImageType::Filled);
                      i.SetFillMethod(FillMethod::Radial360);
                      i.SetFillOrigin(2);
                      i.SetFillAmount(0.25f);
                  },
                  {{"sprite", [](const Image& i) { return ValueText(i.Sprite()); }},
                   {"texture", [](const Image& i) { return ValueText(i.GetTexture(), i); }},
                   {"type", [](const Image& i) { return ValueText(i.Type()); }},
                   {"fillMethod", [](const Image& i) { return ValueText(i.GetFillMethod()); }},
                   {"fillOrigin", [](const Image& i) { return ValueText(i.FillOrigin()); }},
                   {"fillAmount", [](const Image& i) { return ValueText(i.FillAmount()); }}}));
    // Click listeners are left out on purpose: they are run-time state, and the next test checks
    // that the copy has none.
    rows.push_back(Of<Button>(
        "Button", [](Button& b, Entity&) { b.SetInteractable(false); },
        {{"interactable", [](const Button& b) { return ValueText(b.Interactable()); }}}));
    rows.push_back(
        Of<Toggle>("Toggle",
                   [](Toggle& t, Entity& inside) {
                       t.SetIsOn(true);
                       // The check mark sits on the child, so it reads "inside:Inside". The copy
                       // gives the same text only if its reference was moved to an Image in its
                       // own tree.
                       t.SetCheckMark(&inside.AddComponent<Image>());
                       // This reference stays on the toggle's own entity. It reads "inside:root"
                       // when that entity has no parent, which covers a target that is not a
                       // child.
                       t.SetGroup(&t.GetEntity().AddComponent<ToggleGroup>());
                   },
                   {{"isOn", [](const Toggle& t) { return ValueText(t.IsOn()); }},
                    {"checkMark", [](const Toggle& t) { return ValueText(t.CheckMark(), t); }},
                    {"group", [](const Toggle& t) { return ValueText(t.Group(), t); }}}));
    rows.push_back(
        Of<Slider>("Slider",
                   [](Slider& s, Entity&) {
                       // The range comes before the value, so 14 already lies between 10 and 20
                       // when it is set; being whole, it also suits whole numbers.
                       s.SetRange(10, 20);
                       s.SetWholeNumbers(true);
                       s.SetDirection(SliderDirection::TopToBottom);
                       s.SetValue(14);
                   },
                   {{"min", [](const Slider& s) { return ValueText(s.MinValue()); }},
                    {"max", [](const Slider& s) { return ValueText(s.MaxValue()); }},
                    {"wholeNumbers", [](const Slider& s) { return ValueText(s.WholeNumbers()); }},
                    {"direction", [](const Slider& s) { return ValueText(s.Direction()); }},
                    {"value", [](const Slider& s) { return ValueText(s.Value()); }}}));
    rows.push_back(Of<Dropdown>(
        "Dropdown",
        [](Dropdown& d, Entity& inside) {
            // The caption is a Text on the child, so the copy has to point at its own child's
            // Text.
            d.SetCaptionText(&inside.AddComponent<Text>());
            d.SetOptions({"Easy", "Meduim", "Hard"});
            // Set after the options, because it is an index into them: 2 picks the third and last
            // entry.
            d.SetValueWithoutNotify(2);
        },
        {{"options", [](const Dropdown& d) { return ValueText(d.Options()); }},
         {"value", [](const Dropdown& d) { return ValueText(d.Value()); }},
         {"caption", [](const Dropdown& d) { return ValueText(d.CaptionText(), d); }}}));
    rows.push_back(Of<InputField>(
        "InputField",
        [](InputField& f, Entity& inside) {
            f.SetTextComponent(&inside.AddComponent<Text>());
            // The limit is in place before the text; "Driver" has 6 characters and fits within 12.
            f.SetCharacterLimit(12);
            f.SetText("Driver");
        },
        {{"text", [](const InputField& f) { return ValueText(f.GetText()); }},
         {"characterLimit", [](const InputField& f) { return ValueText(f.CharacterLimit()); }},
         {"textComponent", [](const InputField& f) { return ValueText(f.TextComponent(), f); }}}));
    // The Toggle row adds a group merely as something to refer to; the group's own setting is
    // checked here.
    rows.push_back(Of<ToggleGroup>(
        "ToggleGroup", [](ToggleGroup& g, Entity&) { g.SetAllowSwitchOff(true); },
        {{"allowSwitchOff", [](const ToggleGroup& g) { return ValueText(g.AllowSwitchOff()); }}}));
    return rows;
}

using InstantiateCopyTest = testing::EngineTest;

// Runs the whole table within one test. The trace names the component type, which tells the rows
// apart in the output.
TEST_F(InstantiateCopyTest, EverySettingOfEveryComponentTypeReachesTheCopy) {
    int row = 0;
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.type);
        // Numbered, because type names would not do as paths: a second template under a used path
        // could take the place of the first. The rows get Copies/0, Copies/1 and so on.
        const std::string name = fmt::format("Copies/{}", row++);
        Entity& original = Assets::CreateTemplate(name);
        // The child gives setters a place for components that the original refers to within its
        // own tree.
        Entity& inside = Entity::Create("Inside", original.GetTransform());
        // Takes the default component and is never passed to Instantiate.
        Entity& fresh = Assets::CreateTemplate(name + "/Defaults");
        r.run(original, inside, fresh);
    }
    // Checked once after all rows, so it also covers the components that setters add on the side,
    // such as the Image and Text on the child.
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "cannot be copied"));
}

// What a component does at run time stays with it: the copy of a live, busy entity starts idle.
TEST_F(InstantiateCopyTest, RunTimeStateStaysWithTheOriginal) {
    // One entity carries all the busy components, so a single Instantiate call covers them
    // together; the input field alone sits on the child.
    Entity& busy = Entity::Create("Busy");
    Entity& inside = Entity::Create("Inside", busy.GetTransform());
    auto& source = busy.AddComponent<AudioSource>();
    // The setting is copied as well. With it off, the original plays because of Play() and the
    // copy has no reason to start by itself.
    source.SetPlayOnAwake(false);
    // Five seconds is far longer than the two frames run below, so the clip cannot have ended when
    // IsPlaying is asserted.
    source.SetClip(Asset<AudioClip>(
        "Audio/CopyTone", AudioClip::Synthesize("CopyTone", 5, [](float) { return 0.1f; })));
    source.Play();
    auto& particles = busy.AddComponent<ParticleSystem>();
    particles.Emit(5);
    auto& camera = busy.AddComponent<Camera>();
    int preCulls = 0;
    // The count is how the test sees whether a listener was carried over.
    camera.AddPreCullListener([&](Camera&) { ++preCulls; });
    auto& button = busy.AddComponent<Button>();
    // The listener does nothing; it exists to be counted.
    button.OnClick().AddListener([] {});
    auto& field = inside.AddComponent<InputField>();
    // Focus is given directly, without going through any mouse or keyboard input.
    field.OnSelect();
    auto& body = busy.AddComponent<Rigidbody>();
    // Without gravity the body keeps the motion it is given along z.
    body.SetUseGravity(false);
    busy.AddComponent<BoxCollider>();
    body.SetVelocity({0, 0, 10});
    RunFrames(2);
    // The original must really be busy at this point, or an idle copy would prove nothing.
    ASSERT_TRUE(source.IsPlaying());
    ASSERT_GT(particles.ParticleCount(), 0);

    Entity& copy = Instantiate(busy);
    EXPECT_FALSE(copy.GetComponent<AudioSource>()->IsPlaying());
    // The clip is a setting and does reach the copy, unlike the play that was using it.
    EXPECT_EQ(copy.GetComponent<AudioSource>()->Clip().Get(), source.Clip().Get());
    EXPECT_EQ(copy.GetComponent<ParticleSystem>()->ParticleCount(), 0);
    EXPECT_EQ(copy.GetComponent<Button>()->OnClick().ListenerCount(), 0u);
    EXPECT_FALSE(copy.GetComponentInChildren<InputField>()->IsFocused());
    // No frame has run since the copy was made, so an exact zero can be expected, while the
    // original moves at 10.
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->Velocity().z, 0.0f);
    // Frames run so far may have raised the count, so it is compared with its value just before
    // the call and not with zero.
    const int before = preCulls;
    // Called on the copy's camera directly; a listener copied along would raise the original's
    // counter.
    copy.GetComponent<Camera>()->RunPreCull();
    EXPECT_EQ(preCulls, before);
    // The copy's own resources are its own: it plays, emits and moves without the original.
    copy.GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    // Both bodies now go through the same physics steps, at 10 and -5 along z.
    RunFrames(2);
    // The limits leave room for small changes of speed in the steps. A single body shared by both
    // could not be above 5 and below -4 at once.
    EXPECT_GT(body.Velocity().z, 5.0f);
    EXPECT_LT(copy.GetComponent<Rigidbody>()->Velocity().z, -4.0f);
}

// A renderer's own material and a filter's own mesh are copied with them, never shared.
TEST_F(InstantiateCopyTest, OwnMaterialsAndMeshesAreCopiedNotShared) {
    // The table above compares the own material by colour; here the objects themselves are
    // compared, and one is changed to see whether the other follows.
    Entity& original = Entity::Create("Painted");
    auto& filter = original.AddComponent<MeshFilter>(Primitives::Get(PrimitiveType::Box));
    auto& renderer =
        original.AddComponent<MeshRenderer>(Asset<Material>("Materials/Paint", "Paint"));
    // GetMaterial gives the renderer its own material, so the red goes there and not into the
    // shared asset.
    renderer.GetMaterial().SetColor({1, 0, 0, 1});
    // Called for its effect alone: from here on the filter has a mesh of its own, even though
    // nothing in it is changed.
    filter.GetMesh();

    Entity& copy = Instantiate(original);
    auto& copiedRenderer = *copy.GetComponent<MeshRenderer>();
    auto& copiedFilter = *copy.GetComponent<MeshFilter>();
    // Asserted, because with one shared material the repainting below would say nothing about
    // copies.
    ASSERT_NE(copiedRenderer.SharedMaterial(), renderer.SharedMaterial());
    EXPECT_EQ(copiedRenderer.SharedMaterial(), &copiedRenderer.GetMaterial())
        << "the copy's slot shows the copy's own material";
    // Blue has no red part, so if the two shared a material the original's red would drop from 1
    // to 0.
    copiedRenderer.GetMaterial().SetColor({0, 0, 1, 1});
    EXPECT_EQ(renderer.GetMaterial().GetColor().r, 1.0f);
    ASSERT_TRUE(copiedFilter.HasOwnMesh());
    // A different mesh object with as many vertices: the copy has duplicated the mesh and neither
    // shares it nor starts with an empty one.
    EXPECT_NE(copiedFilter.ShownMesh(), filter.ShownMesh());
    EXPECT_EQ(copiedFilter.ShownMesh()->VertexCount(), filter.ShownMesh()->VertexCount());
}

}  // namespace
}  // namespace eng
