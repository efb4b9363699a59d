/*
 * Builds a small running scene in code and offers helpers to step it, place volumes, kill the
 * runner and read the sounds played. The constructor first clears the static run values and the
 * settings, then creates the objects in one batch, runs a frame and empties the sound record, so a
 * test starts from a settled and silent scene. The builders pass objects to one another through
 * the public pointers, which fixes their order: the camera, track and swipes need the runner. An
 * optional extension adds more objects at the end of the batch.
 */
#pragma once
// A small gameplay scene for tests: flat ground under the three lanes, the runner with its
// capsule, body, ray origin, clips and power-ups, the follow camera, the terrain pool, the effect
// pools and the sound player. GameScene (game_scene_fixture.h) adds the run manager with its panels
// and the continue panel. Header-only so any test folder can build one.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/slider.h"
#include "platform/settings/settings.h"
#include "run/animation_controller.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "run/sound_manager.h"
#include "run/swipe_operations.h"
#include "run/unicorn_camera_controller.h"
#include "track/effects_manager.h"
#include "track/magnet_manager.h"
#include "track/particle_playing.h"
#include "track/pool_terrian.h"
#include "track/score_boost.h"

// The scene holds just pointers to these types, so a test without the run manager does not have to
// include their headers.
class GameManger;
class SaveMe;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace runtest {

// Clip lengths of the runner, in seconds.
struct ClipLengths {
    // The constructor builds the clips from these lengths, so changing them on a finished scene
    // has no effect on the runner.
    float run = 0.8f, turn = 0.3f, jump = 0.8f, roll = 0.6f, slide = 0.9f, crash = 1.0f;
};

class RunnerScene {
public:
    static constexpr int kHeroLayer = 8;
    // Equal to the runtime's default physics step, so one frame carries one physics step. Helpers
    // that run a single frame to get a contact rely on this.
    static constexpr float kDt = 0.02f;

    // The raw pointers below own nothing. They refer to objects created in this runtime and must
    // not be used after the scene is gone.
    engine::Runtime rt;
    ClipLengths clips;

    // Indexed by lane + 1, so the left lane is 0, the middle 1 and the right 2.
    engine::GameObject* ground[3]{};
    engine::GameObject* runner = nullptr;
    engine::GameObject* rayPoint = nullptr;
    engine::GameObject* rebornParticle = nullptr;
    MainCharacterController* hero = nullptr;
    AnimationController* animation = nullptr;
    engine::Animation* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    MagnetManager* magnet = nullptr;
    ScoreBoost* booster = nullptr;
    engine::GameObject* camera = nullptr;
    UnicornCameraController* follow = nullptr;
    engine::GameObject* track = nullptr;
    PoolTerrian* pool = nullptr;
    engine::GameObject* effects = nullptr;
    SoundManager* sounds = nullptr;
    engine::GameObject* swipeObject = nullptr;
    SwipeOperations* swipes = nullptr;

    // The pointers from here down stay null in a plain RunnerScene; the extension that GameScene
    // passes in fills them.
    engine::GameObject* manager = nullptr;
    GameManger* game = nullptr;
    engine::GameObject *controls = nullptr, *pauseDialogue = nullptr, *saveMeDialogue = nullptr,
                       *gameOver = nullptr, *mainMenu = nullptr, *mainGamePlay = nullptr, *highScore = nullptr,
                       *selection = nullptr, *loading = nullptr, *mainGameData = nullptr;
    engine::Text *coinText = nullptr, *scoreText = nullptr, *xText = nullptr, *remainingText = nullptr;
    SaveMe* saveMe = nullptr;
    engine::GameObject *payButton = nullptr, *videoButton = nullptr;
    engine::Image* cooldown = nullptr;
    engine::Text *priceText = nullptr, *balanceText = nullptr, *videoPriceText = nullptr;

    // Adds more objects to the scene inside its creation batch.
    using Extension = void (*)(RunnerScene&);

    explicit RunnerScene(Extension extend = nullptr) {
        GameConstantValues::ResetToInitialValues();
        platform::Settings::setCurrent(nullptr);
        // Values saved by an earlier test would change how the scene loads, so the settings are
        // emptied first. Tutorial is then stored as 1 so that a run starts without the tutorial.
        platform::Settings::current().deleteAll();
        platform::Settings::current().setInt("Tutorial", 1);
        engine::Layers::setLayerName(kHeroLayer, "TKR-Hero");
        rt.screen().width = 480;
        rt.screen().height = 800;
        // Components are added first and given their references afterwards. Keeping the whole
        // build in one batch means the wiring is complete when the batch closes and the first
        // frame runs.
        rt.beginCreationBatch();
        buildGround();
        buildSounds();
        // The camera, track and swipe builders below read the runner or hero pointer set here, so
        // this call has to stay ahead of them.
        buildRunner();
        buildCamera();
        buildTrack();
        buildEffects();
        buildSwipes();
        // Runs last so that the extension finds the runner, camera, pool and effects ready to be
        // wired.
        if (extend) extend(*this);
        rt.endCreationBatch();
        frames(1);
        // Sounds requested while the scene starts are dropped, so effectsPlayed reports what the
        // test itself caused.
        recorder().clear();
    }

    // The body of a destructor runs before the members are destroyed, so the static references to
    // scene objects are cleared while the runtime still exists.
    ~RunnerScene() { GameConstantValues::ResetToInitialValues(); }

    void frames(int n, float dt = kDt) { engine::frames(rt, n, dt); }
    void seconds(float t, float dt = kDt) { engine::seconds(rt, t, dt); }
    engine::vec3 pos() const { return runner->transform().position(); }

    engine::RecordingAudioBackend& recorder() { return *rt.system<engine::AudioSystem>().recorder(); }
    // Names of the sound effects played since the last clear.
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> names;
        // One-shot requests alone are listed, so other kinds of playback do not disturb a test
        // that compares the whole list.
        for (auto& r : recorder().requestsOf(engine::AudioRequestKind::OneShot)) names.push_back(r.clipName());
        return names;
    }

    // A trigger volume with a tag, as the track's hurdles and pickups are.
    engine::GameObject& addVolume(const std::string& name, const std::string& tag, engine::vec3 position,
                                  engine::vec3 size = engine::vec3(1)) {
        engine::GameObject& v = rt.createObject(name);
        v.setTag(tag);
        v.transform().setPosition(position);
        auto& box = v.addComponent<engine::BoxCollider>();
        box.setSize(size);
        // A trigger reports the overlap without blocking the runner, so a knock-back seen in a
        // test comes from the game code and not from the collision.
        box.setIsTrigger(true);
        return v;
    }

    // A deadly volume on the runner; the contact comes with the next physics step.
    engine::GameObject& die(const std::string& tag = "Hurdle") {
        // The box reaches from 0.15 below the feet to 0.85 above them and so encloses the height
        // of the capsule. It stays in the scene after the death; the caller gets it back to move
        // or hide it.
        engine::GameObject& v = addVolume(tag, tag, pos() + engine::vec3(0, 0.35f, 0.2f));
        frames(1);
        return v;
    }

    // Starts the runner the way a run start does.
    void startRun() {
        // Sets just the hero moving. The shared IsGameStarted flag is left to the test or to the
        // run manager.
        hero->StartMoving();
        frames(1);
    }

    static engine::ClipHandle clip(const std::string& name, float length) {
        return std::make_shared<engine::AnimationClip>(name, length);
    }

    // The runner's clip player and animation controller, with every clip it asks for.
    static AnimationController& AddRunnerClips(engine::GameObject& runner, const ClipLengths& clips) {
        auto& player = runner.addComponent<engine::Animation>();
        // With automatic play off, a clip that is playing was asked for by the controller or the
        // test.
        player.playAutomatically = false;
        // The first entry spells out std::pair to give the list its element type; the bare braces
        // after it are converted to that type.
        for (auto [name, length] : {std::pair{"run", clips.run}, {"left", clips.turn}, {"right", clips.turn},
                                    {"jump1", clips.jump}, {"jump2", clips.jump}, {"roll", clips.roll},
                                    {"slide1", clips.slide}, {"slide2", clips.slide}, {"crash", clips.crash}})
            player.addClip(clip(name, length));
        auto& animation = runner.addComponent<AnimationController>();
        animation.anim = &player;
        // These names must match the clips added above, letter for letter, because clips are
        // addressed by name.
        animation.RunAnim = "run";
        animation.LeftAnim = "left";
        animation.RightAnim = "right";
        animation.RollJump = "roll";
        animation.Crash = "crash";
        animation.jumpAnim = {"jump1", "jump2"};
        animation.SlideAnim = {"slide1", "slide2"};
        return animation;
    }

private:

    void buildGround() {
        for (int lane = -1; lane <= 1; ++lane) {
            engine::GameObject& g = rt.createObject("Ground" + std::to_string(lane + 1));
            // The lanes are centred at x = -1.25, 0 and 1.25 and are 1.25 wide, so they meet
            // without a gap at -0.625 and 0.625. A centre at y = -0.5 with a height of 1 puts the
            // surface at y = 0, where the runner's feet are.
            g.transform().setPosition(engine::vec3(1.25f * float(lane), -0.5f, 0));
            g.addComponent<engine::BoxCollider>().setSize(engine::vec3(1.25f, 1, 200));
            ground[lane + 1] = &g;
        }
    }

    void buildSounds() {
        engine::GameObject& s = rt.createObject("SoundManager");
        auto& fx = s.addComponent<engine::AudioSource>();
        // Both sources stay silent until the sound manager is asked to play, which keeps the sound
        // record free of playback that starts by itself.
        fx.playOnAwake = false;
        engine::GameObject& m = rt.createObject("Music", &s.transform());
        auto& music = m.addComponent<engine::AudioSource>();
        music.playOnAwake = false;
        music.loop = true;
        sounds = &s.addComponent<SoundManager>();
        sounds->SoundEffects = &fx;
        sounds->BgMusic = &music;
        // The position in this list is the sound's number in SoundType, so names[6], Apple,
        // becomes SoundType(6). Inserting or reordering a name shifts the sounds after it.
        static const char* names[] = {"Coins", "Magnet", "Hurdle", "Train", "Car", "MovingWood", "Apple",
                                      "ScoreBoster", "left", "right", "up", "down", "speedUpgrade",
                                      "hurdleDown", "hurdleBreak", "reborn", "digingUnicorn", "achievment",
                                      "Reward", "HighScoreGameplay", "TapToPlay", "Purchased", "bubbleSound",
                                      "Click", "Dailogue", "GamePlay", "Menu", "LevelComplete", "Water",
                                      "BestScore"};
        // The bound has to match the 30 names above; a larger one would read past the array.
        for (int i = 0; i < 30; ++i)
            sounds->audioClips.push_back({{engine::AudioClip::create(names[i], 0.5f)}, SoundTypeClass::SoundType(i)});
    }

    void buildRunner() {
        engine::GameObject& r = rt.createObject("Unicorn");
        r.setTag("Player");
        r.setLayer(kHeroLayer);
        body = &r.addComponent<engine::Rigidbody>();
        // Contacts could otherwise tip the capsule over; with rotation frozen it stays upright.
        body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
        capsule = &r.addComponent<engine::CapsuleCollider>();
        // Half the height of 0.7 is 0.35, so the capsule's lowest point is at the object's origin
        // and the runner stands on the ground at y = 0.
        capsule->setCenter(engine::vec3(0, 0.35f, 0));
        capsule->setHeight(0.7f);
        capsule->setRadius(0.3f);
        rayPoint = &rt.createObject("RayPoint", &r.transform());
        rayPoint->transform().setLocalPosition(engine::vec3(0, 0.5f, 0));
        rebornParticle = &rt.createObject("RebornParticle", &r.transform());
        auto& burst = rebornParticle->addComponent<engine::ParticleSystem>();
        // The burst waits to be started and does not loop, so finding it playing proves that the
        // revival started it.
        burst.playOnAwake = false;
        burst.loop = false;
        burst.duration = 0.5f;

        animation = &AddRunnerClips(r, clips);
        player = animation->anim.get();

        magnet = &r.addComponent<MagnetManager>();
        // Both power-ups begin disabled, so a test can tell from the enabled flag that a pickup
        // has started one.
        magnet->setEnabled(false);
        booster = &r.addComponent<ScoreBoost>();
        booster->setEnabled(false);
        booster->ScoreBooster = &addSlider("BoosterBar");
        magnet->MagnetBooster = &addSlider("MagnetBar");

        hero = &r.addComponent<MainCharacterController>();
        // The components the hero refers to are made before it. Its terrain pool is the exception:
        // buildTrack sets that later, still within the batch.
        hero->AnimController = animation;
        hero->pointCheckRay = rayPoint;
        hero->RebornParticle = rebornParticle;
        runner = &r;
    }

    engine::Slider& addSlider(const std::string& name) {
        engine::GameObject& o = rt.createObject(name);
        // The bar starts hidden, as no power-up is running when the scene begins.
        o.setActive(false);
        return o.addComponent<engine::Slider>();
    }

    void buildCamera() {
        engine::GameObject& c = rt.createObject("Main Camera");
        c.setTag("MainCamera");
        follow = &c.addComponent<UnicornCameraController>();
        follow->target = runner;
        follow->originPoint = engine::vec3(0, 2, -4);
        follow->originAngle = engine::vec3(10, 0, 0);
        c.transform().setPosition(engine::vec3(0, 4, -5));
        camera = &c;
    }

    void buildTrack() {
        track = &rt.createObject("Track");
        pool = &track->addComponent<PoolTerrian>();
        // The pool gets no terrain pieces here; the tests need the track root, which the tutorial
        // rewind moves, and a pool for the hero to refer to.
        hero->unicornPoolTerrian = pool;
    }

    void buildEffects() {
        effects = &rt.createObject("Effects");
        auto& fx = effects->addComponent<EffectsManager>();
        // An effect is a pair: a parent with ParticlePlaying and a child with the particle system,
        // which runs once for 0.3 s. The parent is what goes into the pool.
        auto burst = [this](const std::string& name) {
            engine::GameObject& b = rt.createObject(name, &effects->transform());
            b.addComponent<ParticlePlaying>();
            engine::GameObject& p = rt.createObject(name + "Particles", &b.transform());
            auto& ps = p.addComponent<engine::ParticleSystem>();
            ps.playOnAwake = false;
            ps.loop = false;
            ps.duration = 0.3f;
            return engine::Ref<engine::GameObject>(b);
        };
        // Two coin effects and one apple effect are enough for the pools to have something to hand
        // out; neither list is empty.
        fx.listPerEatCoins = {burst("EatCoins1"), burst("EatCoins2")};
        fx.listPerEatApples = {burst("EatApple1")};
    }

    void buildSwipes() {
        swipeObject = &rt.createObject("Swipes");
        swipes = &swipeObject->addComponent<SwipeOperations>();
        swipes->Hero = hero;
    }

};

}  // namespace runtest
