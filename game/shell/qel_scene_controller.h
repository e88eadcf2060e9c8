#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class AsyncOperation;
class Entity;
class Image;
class Scene;
class Text;
}  // namespace eng

namespace Vrek {

// The one scene loader of the run, from the logo scene on: every scene change after the logo goes
// through it. It shows a loading panel with a progress bar and a percentage while the engine loads
// the scene asynchronously; when any scene has loaded it puts the time scale and the listener
// volume back to 1 and hides the panel. The first copy wins and is kept across loads; a later
// copy destroys its own object.
class QelSceneController : public eng::Component {
public:
    // What a scene change logs when it finds no loader, as every caller words it.
    static constexpr std::string_view kNoLoaderWarning =
        "Cannont load the scene beacuse a SceneLoader was not found. Please add a "
        "SceneController to this scene.";

    static eng::Handle<QelSceneController> instance;
    // The live loader, or null (a loader already destroyed counts as none).
    static QelSceneController* Current();

    // Settings, set with the scene.
    bool dontDestroyOnLoad = true;
    std::string menuScene = "MainMenu25";
    eng::Handle<eng::Entity> loadingPanel;  // each of these may be empty
    eng::Handle<eng::Text> progressText;
    eng::Handle<eng::Image> progressBar;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts loading a registered scene behind the loading panel. Refused (false) while another
    // load runs, so a double press cannot load twice, and for a name that is no scene of the game,
    // which leaves everything as it was.
    bool LoadScene(std::string_view sceneName);
    // Loads through the live loader; without one, directly after the no-loader warning, for the
    // scenes whose way on must not strand the player (the hub's and the ceremony's).
    static bool LoadWithOrWithoutLoader(std::string_view sceneName);
    // Loads the active scene again (a race restart); a running single-driver championship takes
    // back the points of the race first counted.
    bool ReloadScene();
    // Loads the menu scene and discards the contexts carried into the race (the single-driver
    // championship, the quick-race teams).
    bool ExitToMenu();
    bool IsLoading() const { return load_ != nullptr; }

    // The share of a load done, from the engine's progress (which stops at 0.9 until the scene
    // activates), and its text: "0%" .. "100%".
    static float LoadedFraction(float engineProgress);
    static std::string ProgressText(float fraction);

private:
    eng::Routine LoadRoutine(std::shared_ptr<eng::AsyncOperation> load);
    void ShowProgress(float engineProgress) const;
    void SetPanelShown(bool shown) const;
    void OnSceneLoaded();

    std::shared_ptr<eng::AsyncOperation> load_;  // the load running, if any
    int loadedSubscription_ = -1;
};

}  // namespace Vrek
