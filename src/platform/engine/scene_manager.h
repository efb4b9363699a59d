#pragma once
// Scenes registered by name (their build index is the order of registration) and built in
// code. Loading one unloads the active scene: its objects are deactivated and destroyed,
// except those kept across loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

// A background load: progress runs from 0 to 0.9 while loading, then holds there until
// activation is allowed; it reads 1 and done once the scene is active.
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex_ = 0;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool activating_ = false;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Runtime&)>;
    static constexpr int kKeptScene = -1;  // objects that live across loads
    static constexpr int kFramesToLoad = 5;

    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    void add(std::string name, Builder build);
    int sceneCount() const { return int(scenes_.size()); }
    int buildIndexOf(std::string_view name) const;  // -1 when unknown
    std::string_view nameOf(int buildIndex) const {  // "" when unknown
        return buildIndex >= 0 && buildIndex < sceneCount() ? std::string_view(scenes_[size_t(buildIndex)].name) : "";
    }

    // Inside a frame (or a callback) the load happens at the end of it; otherwise at once. A scene
    // a background load is bringing in is not loaded twice: that load is allowed to activate.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneBuildIndex() const { return activeIndex_; }
    // Releasing unused assets: nothing is cached headless, so this only counts the calls.
    void unloadUnusedAssets() { ++assetReleases_; }
    int assetReleases() const { return assetReleases_; }

    // Frame moments, called by the runtime.
    void update();
    void applyPending();
    bool loadPending() const { return pending_ >= 0; }

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    void switchTo(int buildIndex);

    Runtime& runtime_;
    std::vector<Entry> scenes_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    int pending_ = -1;
    int nextSceneId_ = 2;
    std::string activeName_ = "Untitled";
    int activeIndex_ = -1;
    int assetReleases_ = 0;
};

}  // namespace engine
