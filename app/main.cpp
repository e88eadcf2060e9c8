#include <cstdio>

#include "app/app_options.h"
#include "content/scenes/game_scenes.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"

int main(int argc, char** argv) {
    const app::AppOptions options = app::ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "ovalteams: %s\n%s", options.error.c_str(), app::Usage());
        return 2;
    }
    eng::Paths::SetDataDir(options.dataDir);
    content::RegisterGameScenes();
    if (!eng::SceneManager::LoadScene(0)) return 1;

    if (!options.headless) {
        eng::Log::Warning("No window front end is built yet; running headless");
    }
    eng::HeadlessBackend backend(options.frames >= 0 ? eng::HeadlessBackend::Clock::Simulated
                                                     : eng::HeadlessBackend::Clock::Real);
    const int ran = backend.Run(options.frames >= 0 ? options.frames : 1 << 30);
    eng::Log::Info("Oval Teams Racing stopped after " + std::to_string(ran) + " frames");
    return 0;
}
