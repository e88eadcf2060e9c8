#include "content/menus/main_menu_scene.h"

#include "content/ui/widgets.h"
#include "content/visuals/shared_material.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"

namespace content {

namespace {

constexpr const char* kSceneName = "MainMenu25";

void BuildShowroom() {
    eng::Entity& camera = eng::Entity::Create("Main Camera");
    camera.SetTag(eng::Camera::kMainCameraTag);
    camera.AddComponent<eng::Camera>().SetFieldOfView(50);
    camera.GetTransform().SetPosition({0, 3, -9});
    camera.GetTransform().LookAt({0, 0.6f, 0});

    eng::Entity& sun = eng::Entity::Create("Light");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<eng::Light>().SetShadows(true);

    eng::Entity& floor = eng::Entity::Create("Floor");
    floor.GetTransform().SetLocalScale({3, 1, 3});
    floor.AddComponent<eng::MeshFilter>(eng::Primitives::Get(eng::PrimitiveType::Plane));
    floor.AddComponent<eng::MeshRenderer>(
        SharedMaterial("ShowroomFloor", {0.22f, 0.24f, 0.28f, 1}, 0.5f));
}

void BuildTitle() {
    eng::Transform& canvas = ui::MakeCanvas("MenuCanvas", 0).GetTransform();
    ui::Label(canvas, "Title", {0.5f, 1}, {0, -40}, {1000, 80}, "<b>OVAL TEAMS RACING</b>", 56,
              eng::Color::White());
    ui::Label(canvas, "Subtitle", {0.5f, 1}, {0, -110}, {1000, 40}, "MAIN MENU", 24,
              {0.96f, 0.70f, 0.16f, 1});
}

}  // namespace

void RegisterMainMenuScene() {
    eng::SceneManager::Register(kSceneName, -1, [](eng::Scene&) {
        BuildShowroom();
        BuildTitle();
    });
}

}  // namespace content
