#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/assets/assets.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/image.h"
#include "tests/engine/backend/frontend_fixture.h"

namespace eng::testing {
namespace {

// The process's resident size now, in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Drawing offscreen has no swap to hold the game back: frames the software rasterizer has not yet
// caught up with pile up, and show as growth of the resident size. The scene is built to let the
// game outrun the rasterizer: little work for the CPU, and much for the
// rasterizer (full-screen layers blended over each other).
TEST_F(FrontendTest, ResidentSizeStaysFlatOverHundredsOfOffscreenFrames) {
    backend_.reset();
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.resizable = false;
    backend_ = SdlBackend::Create(settings);
    ASSERT_TRUE(backend_);
    Entity& cameraEntity = Entity::Create("Main Camera");
    cameraEntity.SetTag(Camera::kMainCameraTag);
    cameraEntity.AddComponent<Camera>();
    Entity::Create("Sun").AddComponent<Light>();
    auto& glass = Assets::CreateData<Material>("Materials/Glass", "Glass", "Transparent/Diffuse");
    glass.SetColor({0.2f, 0.4f, 0.8f, 0.1f});
    for (int i = 0; i < 12; ++i) {
        Entity& layer = Entity::Create("Layer");
        layer.GetTransform().SetPosition({0, 0, 2.0f + 0.1f * static_cast<float>(i)});
        layer.GetTransform().SetLocalScale({40, 40, 1});
        layer.AddComponent<MeshFilter>(Primitives::Get(PrimitiveType::Quad));
        layer.AddComponent<MeshRenderer>(Handle<Material>(&glass));
    }
    Widget("Panel", {10, 10, 120, 40}).AddComponent<Image>().SetColor({0, 0.5f, 1, 1});

    Render(60);  // warm-up: caches, driver pools, the allocator's own
    const long warm = ResidentBytes();
    Render(200);
    const long grown = ResidentBytes() - warm;
    EXPECT_LT(grown, 16L << 20) << "grew " << (grown >> 10) << " KiB over 200 frames";
}

}  // namespace
}  // namespace eng::testing
