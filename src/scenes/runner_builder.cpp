#include "scenes/runner_builder.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/render/blob_shadow.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture_2d.h"
#include "progression/active_picked_unicorn.h"
#include "run/animation_controller.h"
#include "run/button_click.h"
#include "run/main_character_controller.h"
#include "run/sound_manager.h"
#include "run/swipe_operations.h"
#include "run/unicorn_camera_controller.h"
#include "scenes/models/magnet_field.h"
#include "scenes/models/unicorn_model.h"
#include "scenes/sound_recipe_reader.h"
#include "track/curve_controlling.h"
#include "track/effects_manager.h"
#include "track/magnet_manager.h"
#include "track/particle_playing.h"
#include "track/score_boost.h"
#include "track/sides_of_unicorn.h"
#include "track/sky_box_rotation.h"

using engine::vec3;

namespace {

constexpr int kHeroLayer = 8;
// How far the unicorn's side reaches from its middle, its sprawled legs with it: what it lies on
// when it has fallen on its side.
constexpr float kFlank = 0.3f;

// The runner's clips move its model (the child "Model"): a bob and a gallop while running, a lean
// for the lane changes, a tuck for the jump, a crouch with the legs stretched out for the slide and a
// tumble for the crash. `middle` is the middle of the body in the model's space.
void addRunnerClips(engine::Animation& player, vec3 middle) {
    player.addClip(unicornRunClip());
    for (const char* side : {"left", "right"}) {
        const float lean = std::string(side) == "left" ? 15.f : -15.f;
        auto c = std::make_shared<engine::AnimationClip>(side, 0.25f);
        c->rotation({{0, vec3(0)}, {0.12f, vec3(0, 0, lean)}, {0.25f, vec3(0)}}, "Model");
        addGait(*c, Gait::Gallop);
        player.addClip(c);
    }
    for (const char* name : {"jump1", "jump2"}) {
        auto c = std::make_shared<engine::AnimationClip>(name, 0.6f);
        c->rotation({{0, vec3(0)}, {0.3f, vec3(-20, 0, 0)}, {0.6f, vec3(0)}}, "Model");
        addGait(*c, Gait::Tuck);
        player.addClip(c);
    }
    // A somersault about the middle of the body, not the hooves, which would swing the body
    // under them: the model rises and shifts as it turns so that the middle stays where it is.
    auto roll = std::make_shared<engine::AnimationClip>("roll", 0.6f);
    std::vector<engine::ClipKey> turn, shift;
    for (int step = 0; step <= 8; ++step) {
        const float angle = 45.f * float(step);
        turn.push_back({0.075f * float(step), vec3(angle, 0, 0)});
        shift.push_back({0.075f * float(step), middle - engine::eulerToQuat(vec3(angle, 0, 0)) * middle});
    }
    roll->rotation(turn, "Model");
    roll->position(shift, "Model");
    addGait(*roll, Gait::Tuck);
    player.addClip(roll);
    for (const char* name : {"slide1", "slide2"}) {
        auto c = std::make_shared<engine::AnimationClip>(name, 0.8f);
        c->scale({{0, vec3(1)}, {0.1f, vec3(1.1f, 0.55f, 1.1f)}, {0.7f, vec3(1.1f, 0.55f, 1.1f)}, {0.8f, vec3(1)}},
                 "Model");
        addGait(*c, Gait::Stretch);
        player.addClip(c);
    }
    auto crash = std::make_shared<engine::AnimationClip>("crash", 1.0f);
    crash->rotation({{0, vec3(0)}, {0.4f, vec3(0, 0, 80)}, {1, vec3(0, 0, 90)}}, "Model");
    // Lying on its side, on its flank rather than through it.
    crash->position({{0, vec3(0)}, {0.4f, vec3(0, kFlank, 0)}, {1, vec3(0, kFlank, 0)}}, "Model");
    addGait(*crash, Gait::Sprawl);
    player.addClip(crash);
}

engine::GameObject& burstPool(SceneKit& kit, engine::GameObject& parent, const std::string& name, engine::Color color) {
    engine::GameObject& b = kit.object(name, parent);
    b.addComponent<ParticlePlaying>();
    engine::GameObject& p = kit.object(name + "Particles", b);
    auto& ps = p.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.3f;
    ps.startColor = glm::vec4(color.r, color.g, color.b, color.a);
    return b;
}

engine::AudioClipHandle soundClip(const AssetNode& file) {
    const float length = file["length"].asFloat();
    std::shared_ptr<const engine::SoundRecipe> recipe;
    if (auto synth = file.find("synth")) recipe = std::make_shared<engine::SoundRecipe>(readSoundRecipe(*synth, length));
    return engine::AudioClip::create(file["name"].asString(), length, {}, std::move(recipe));
}

}  // namespace

BuiltRunner buildRunner(SceneKit& kit, const AssetNode& game, PoolTerrian& pool) {
    BuiltRunner built;
    const AssetNode tuning = game["runner"];
    engine::Layers::setLayerName(kHeroLayer, "TKR-Hero");

    // The chosen unicorn's look: the palette its whole model is coloured from.
    built.unicornMaterial = engine::Material::create("UnicornCoat");
    const AssetNode unicorns = game["unicorns"];
    for (size_t i = 0; i < unicorns.size(); ++i) built.unicornLooks.push_back(unicornLook(unicorns.at(i)));
    if (!built.unicornLooks.empty()) built.unicornMaterial->setMainTexture(built.unicornLooks.front());
    built.unicornMeshes = unicornMeshes();

    engine::GameObject& r = kit.object("Unicorn", nullptr);
    r.setTag("Player");
    r.setLayer(kHeroLayer);
    auto& body = r.addComponent<engine::Rigidbody>();
    body.setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto& capsule = r.addComponent<engine::CapsuleCollider>();
    capsule.setCenter(vec3(0, 0.35f, 0));
    capsule.setHeight(0.7f);
    capsule.setRadius(0.3f);
    buildUnicornModel(kit, r, built.unicornMaterial, built.unicornMeshes);
    engine::GameObject& rayPoint = kit.object("RayPoint", r, vec3(0, 0.5f, 0));
    engine::GameObject& reborn = kit.object("RebornParticle", r);
    auto& burst = reborn.addComponent<engine::ParticleSystem>();
    burst.playOnAwake = false;
    burst.loop = false;
    burst.duration = 0.5f;
    engine::GameObject& magnetGlow = buildMagnetField(kit, r);
    built.magnetTarget = &kit.object("CoinsTarget", r, vec3(0, 0.6f, 0.3f));

    auto& player = r.addComponent<engine::Animation>();
    player.playAutomatically = false;
    engine::vec3 bodyLow, bodyHigh;
    built.unicornMeshes.body->bounds(bodyLow, bodyHigh);
    addRunnerClips(player, (bodyLow + bodyHigh) * 0.5f);
    auto& animation = r.addComponent<AnimationController>();
    animation.anim = &player;
    animation.RunAnim = "run";
    animation.LeftAnim = "left";
    animation.RightAnim = "right";
    animation.RollJump = "roll";
    animation.Crash = "crash";
    animation.jumpAnim = {"jump1", "jump2"};
    animation.SlideAnim = {"slide1", "slide2"};

    auto& magnet = r.addComponent<MagnetManager>();
    magnet.setEnabled(false);
    magnet.CoinsTarget = built.magnetTarget;
    magnet.PlayerMagnet = &magnetGlow;
    auto& booster = r.addComponent<ScoreBoost>();
    booster.setEnabled(false);
    // Their bars live on the run screen (set with the screens).

    auto& hero = r.addComponent<MainCharacterController>();
    hero.AnimController = &animation;
    hero.pointCheckRay = &rayPoint;
    hero.RebornParticle = &reborn;
    hero.unicornPoolTerrian = &pool;
    // Lowered for a slide the capsule is a ball of its radius: centred at that height it rests on
    // the road, where a lower centre would start inside it and be pushed up into the bar above.
    hero.ColliderCenterYDown = capsule.radius();
    hero.LaneWidth = tuning["laneWidth"].asFloat(0.1f, 100);
    hero.speedMoveLeftRight = tuning["speedMoveLeftRight"].asFloat(0.01f, 1000);
    hero.numSpeedAct = tuning["numSpeedAct"].asFloat();
    hero.jumpNormalHeight = tuning["jumpNormalHeight"].asFloat(0.01f, 100);
    hero.speedJumpNormal = tuning["speedJumpNormal"].asFloat(0.01f, 1000);
    // The flanks: thin volumes just outside the capsule, within the lane, so only a hurdle the runner
    // swerves into reaches them. They ride on a kinematic body of their own: what they meet is
    // theirs to report, not the runner's to crash on. They never meet the runner's own capsule:
    // it stands just inside them, and testing the two against each other every step finds nothing.
    engine::GameObject& sides = kit.object("Sides", r);
    auto& sidesBody = sides.addComponent<engine::Rigidbody>();
    sidesBody.setIsKinematic(true);
    sidesBody.setUseGravity(false);
    sides.addComponent<SidesOfUnicorn>().controller = &hero;
    for (const float x : {-0.38f, 0.38f}) {
        auto& flank = kit.object(x < 0 ? "Left" : "Right", sides, vec3(x, 0.4f, 0)).addComponent<engine::BoxCollider>();
        flank.setSize(vec3(0.12f, 0.6f, 0.7f));
        flank.setIsTrigger(true);
        kit.rt.system<engine::PhysicsWorld>().ignoreCollision(capsule, flank);
    }
    // The menu shows and hides the runner's model, not the runner: the model dresses itself.
    auto dress = [&](engine::GameObject& model) {
        auto& d = model.addComponent<ActivePickedUnicorn>();
        d.UnicornMat = built.unicornMaterial;
        d.textures = built.unicornLooks;
    };
    engine::GameObject& model = r.transform().find("Model")->gameObject();
    dress(model);
    model.addComponent<engine::BlobShadow>().radius = 0.55f;
    built.runner = &r;
    built.hero = &hero;

    // The unicorn shown on the main menu, hopping in place until the run starts.
    engine::GameObject& menu = kit.object("MenuUnicorn", nullptr, vec3(0, 0, 0));
    buildUnicornModel(kit, menu, built.unicornMaterial, built.unicornMeshes);
    dress(menu);
    menu.transform().find("Model")->gameObject().addComponent<engine::BlobShadow>().radius = 0.55f;
    auto hop = std::make_shared<engine::AnimationClip>("hop", 0.8f, engine::WrapMode::Loop);
    hop->position({{0, vec3(0)}, {0.4f, vec3(0, 0.15f, 0)}, {0.8f, vec3(0)}}, "Model");
    addGait(*hop, Gait::Gallop);
    auto menuController = std::make_shared<engine::AnimatorController>("MenuUnicorn");
    menuController->addState({"Hop", hop, 1, true, engine::StateEndAction::None});
    menu.addComponent<engine::Animator>().setController(menuController);
    menu.setActive(false);
    built.menuUnicorn = &menu;

    const AssetNode cam = game["camera"];
    engine::GameObject& c = kit.object("Main Camera", nullptr, cam["startPosition"].asVec3());
    c.setTag("MainCamera");
    c.transform().setEulerAngles(cam["originAngle"].asVec3());
    auto& lens = c.addComponent<engine::Camera>();
    lens.fieldOfView = cam["fieldOfView"].asFloat(1, 179);
    // The sky: a gradient from its top colour down to the horizon's, which the distance fades into.
    const AssetNode sky = cam["sky"];
    lens.clearFlags = engine::CameraClear::Skybox;
    lens.skybox = engine::Material::create("Sky", "Skybox");
    lens.skybox->setColor(sky["top"].asColor());
    lens.skybox->setColor("_HorizonColor", sky["horizon"].asColor());
    lens.backgroundColor = sky["horizon"].asColor();
    const engine::vec2 fog = sky["fog"].asVec2();
    if (fog.x < 0 || fog.y <= fog.x) sky["fog"].fail("expected [start, end] with 0 <= start < end");
    lens.fogStart = fog.x;
    lens.fogEnd = fog.y;
    // The clouds drift: the sky turns with game time.
    auto& turn = c.addComponent<SkyBoxRotation>();
    turn.myMatSky = lens.skybox;
    turn.speed = sky["turnSpeed"].asFloat(-360, 360);
    c.addComponent<engine::AudioListener>();
    auto& follow = c.addComponent<UnicornCameraController>();
    follow.target = &r;
    lens.subject = &r;
    follow.originPoint = cam["originPoint"].asVec3();
    follow.originAngle = cam["originAngle"].asVec3();
    follow.timeFollow = cam["timeFollow"].asFloat(0, 60);
    // The menu's tap to play switches this on and off; it has no pose of its own.
    auto camController = std::make_shared<engine::AnimatorController>("MainCamera");
    camController->addState({"Idle", nullptr, 1, true, engine::StateEndAction::None});
    c.addComponent<engine::Animator>().setController(camController);
    c.addComponent<engine::CurvedWorldController>();
    const AssetNode bend = game["worldBend"];
    auto& curve = c.addComponent<CurveControlling>();
    curve.minXBend = bend["minXBend"].asFloat();
    curve.maxXBend = bend["maxXBend"].asFloat();
    curve.minYBend = bend["minYBend"].asFloat();
    curve.maxYBend = bend["maxYBend"].asFloat();
    curve.speedXBend = bend["speedXBend"].asVec2();
    curve.speedYBend = bend["speedYBend"].asVec2();
    if (curve.minXBend > curve.maxXBend) bend["minXBend"].fail("above maxXBend");
    if (curve.minYBend > curve.maxYBend) bend["minYBend"].fail("above maxYBend");
    built.camera = &c;

    engine::GameObject& effects = kit.object("Effects", nullptr);
    auto& fx = effects.addComponent<EffectsManager>();
    for (int i = 0; i < 4; ++i) {
        fx.listPerEatCoins.emplace_back(&burstPool(kit, effects, "EatCoins" + std::to_string(i), {1, 0.85f, 0.2f, 1}));
        fx.listPerSpawnCoins.emplace_back(
            &burstPool(kit, effects, "SpawnCoins" + std::to_string(i), {1, 1, 0.7f, 1}));
    }
    for (int i = 0; i < 2; ++i)
        fx.listPerEatApples.emplace_back(&burstPool(kit, effects, "EatApple" + std::to_string(i), {1, 0.2f, 0.2f, 1}));
    built.effects = &effects;

    engine::GameObject& swipes = kit.object("Swipes", nullptr);
    swipes.addComponent<SwipeOperations>().Hero = &hero;
    return built;
}

void buildSounds(SceneKit& kit, const AssetNode& sounds) {
    engine::GameObject& s = kit.object("SoundManager", nullptr);
    auto& fx = s.addComponent<engine::AudioSource>();
    fx.playOnAwake = false;
    engine::GameObject& m = kit.object("Music", s);
    auto& music = m.addComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    auto& player = s.addComponent<SoundManager>();
    s.addComponent<ButtonClick>();
    player.SoundEffects = &fx;
    player.BgMusic = &music;
    const AssetNode table = sounds["sounds"];
    for (size_t i = 0; i < table.size(); ++i) {
        const AssetNode row = table.at(i);
        const int id = row["id"].asInt();
        if (id < 0 || id >= 30) row["id"].fail("expected a sound identifier from 0 to 29");
        AudioClips clips;
        clips.soundType = SoundTypeClass::SoundType(id);
        const AssetNode files = row["clips"];
        for (size_t c = 0; c < files.size(); ++c) clips.audioClip.push_back(soundClip(files.at(c)));
        player.audioClips.push_back(std::move(clips));
    }
    // The rate panel's stars, one chime each (star i plays entry i).
    const AssetNode stars = sounds["stars"];
    for (size_t i = 0; i < stars.size(); ++i) player.starClips.push_back(soundClip(stars.at(i)));
}
