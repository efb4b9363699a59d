/*
 * Moves the runner between three lanes and through jumps and slides, and turns what it touches
 * into deaths, power-ups or a tutorial retry. A move request starts at once or waits as a code in
 * addMoreMove; Update carries the lane change and the rise forward frame by frame, and
 * AutoControlLast plays the waiting code when a move, a landing or a clip ends. Sideways and
 * upward motion is written to the transform, while falling is left to the rigid body. A death sets
 * the runner's own flag and the shared one and raises OnPlayerDead, on which GameManger builds the
 * continue.
 */
#include "run/main_character_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "run/run_calls.h"
#include "run/unicorn_camera_controller.h"
#include "track/effects_manager.h"
#include "track/magnet_manager.h"
#include "track/road_gifts.h"
#include "track/score_boost.h"
#include "track/unicorn_moving_hurdle.h"

using Anim = AnimationController::AnimationNames;
using Sound = SoundTypeClass::SoundType;
using engine::vec3;

MainCharacterController::MainCharacterController() = default;

// ---- Creation and start ----

void MainCharacterController::Awake() { loadPlayerStates(); }

void MainCharacterController::Start() { ResetData(); }

// Player numbers count from 1, so player 2 takes MagnetPower[1] as its default and reads the
// setting "MagnetPower2". A number outside the table falls back to the first entry, which must
// therefore exist.
void MainCharacterController::loadPlayerStates() {
    const int id = GameConstantValues::PlayerID;
    float fallback = MagnetPower[0];
    if (id >= 1 && id <= int(MagnetPower.size()))
        fallback = MagnetPower[size_t(id - 1)];
    else
        engine::log("Player number ", id, " has no default magnet time; using ", fallback);
    GameConstantValues::MagnetPowerTime =
        platform::Settings::current().getFloat("MagnetPower" + std::to_string(id), fallback);
    GameConstantValues::ScoreBooster = ScoreFector;
}

// Looks up the body parts the moves work on and leaves the runner standing: allowMove stays false
// until StartMoving.
void MainCharacterController::ResetData() {
    LaneNoOld = LaneNoNew = 0;
    // The solid capsule, when the runner also carries a trigger one.
    std::vector<engine::CapsuleCollider*> capsules;
    gameObject().getComponents(capsules);
    PlayerCollider = nullptr;
    // The first capsule found is kept unless it is a trigger and a later one is solid. A runner
    // with trigger capsules alone still gets the first of them.
    for (engine::CapsuleCollider* c : capsules)
        if (!PlayerCollider || (PlayerCollider->isTrigger() && !c->isTrigger())) PlayerCollider = c;
    PlayerRigidBody = gameObject().getComponent<engine::Rigidbody>();
    if (!PlayerCollider) engine::log("Runner has no capsule collider");
    if (!PlayerRigidBody) engine::log("Runner has no rigid body");
    allowMove = false;
    UpdateAnimSpeed();
    ResetDown(false, false);
}

void MainCharacterController::OnDisable() { ResetPlayerPos(); }

// ---- Frame ----

void MainCharacterController::Update() {
    // After a death in water this is where PlayerDead first runs, since DeathByWater leaves the
    // crash clip and the end of movement to the next frame.
    if (IsPlayerDead) {
        PlayerDead();
        return;
    }
    // JumpHero puts the body to sleep to kill its motion; it is woken here on the next frame, even
    // while moves are not allowed.
    if (PlayerRigidBody && PlayerRigidBody->isSleeping()) PlayerRigidBody->wakeUp();
    if (!allowMove) return;
    ReturnRunBasic();
    // Set by a tutorial crash: lane changes and jumps stand still until PlayTutAgain clears it.
    if (InProcess) return;
    MoveLeftRight();
    RunJumpHero();
}

// Run is played as a loop, so a stopped animation means that a one-off clip such as Jump, Slide or
// a turn has run out.
void MainCharacterController::ReturnRunBasic() {
    if (IsPlayerDead) return;
    const engine::Animation* player = AnimController ? AnimController->anim.get() : nullptr;
    if (player && !player->isPlaying()) SetReturnRunBasic(false);
}

void MainCharacterController::SetReturnRunBasic(bool /*autoReturn*/) {
    // This is what ends a slide when its clip is over. If the ground is then too far below,
    // ResetDown returns true, and neither the Run clip nor the queued move starts.
    if (ResetDown(true, true)) return;
    PlayAnim(Anim::Run, animSpeed, true);
    AutoControlLast();
}

// ---- Lateral moves ----

void MainCharacterController::MoveLeft(bool checkMoreMove) { MoveSideways(true, checkMoreMove); }

void MainCharacterController::MoveRight(bool checkMoreMove) { MoveSideways(false, checkMoreMove); }

void MainCharacterController::MoveSideways(bool left, bool checkMoreMove) {
    if (!allowMove) return;
    // A lane change must finish before the next begins. A request made meanwhile takes the single
    // queue slot, replacing whatever waited there, and is dropped if checkMoreMove is false.
    if (doneMoveLeftRight) {
        PlayAnim(left ? Anim::TurnLeft : Anim::TurnRight, 1, false);
        runcalls::PlaySound(left ? Sound::left : Sound::right);
        MoveHero(left);
    } else if (checkMoreMove) {
        addMoreMove = left ? 1 : 2;
    }
}

// LaneNoOld keeps the lane being left until the runner arrives; LaneNoNew is the goal. From lane 0
// a move right gives LaneNoNew 1 and sightCheckMove 1, a move left gives -1 and -1.
void MainCharacterController::MoveHero(bool moveLeft) {
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    ResetCameraFollowTime();
    doneMoveLeftRight = false;
    // At the outer lane the goal stays where it is. A move left from lane -1 aims at -1 again, and
    // MoveLeftRight ends it on its first step because no distance is left.
    if (moveLeft && LaneNoOld != -1) LaneNoNew = LaneNoOld - 1;
    if (!moveLeft && LaneNoOld != 1) LaneNoNew = LaneNoOld + 1;
    mesStartMove = true;
    addMoreMove = 0;
    sightCheckMove = LaneNoNew < LaneNoOld ? -1 : 1;
}

void MainCharacterController::MoveLeftRight() {
    if (!mesStartMove || IsPlayerDead) return;
    engine::Transform& t = transform();
    const vec3 position = t.position();
    // The current height is kept in the target, so a lane change can go on during a jump or a
    // fall. The zero z also draws back a runner that a bounce has pushed behind the line.
    const vec3 target(LaneWidth * float(LaneNoNew), position.y, 0);
    const vec3 moved = engine::moveTowards(position, target, speedMove * runtime().time().deltaTime);
    t.setPosition(moved);
    // Multiplying by the direction makes one test serve both sides: the product is positive while
    // the lane is still ahead and reaches 0 on arrival. Moving left to x = -2 from x = -1.5 gives
    // (-0.5) * (-1) = 0.5, so the move goes on.
    if ((target.x - moved.x) * float(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

// The flags and LaneNoOld must be settled before AutoControlLast: with doneMoveLeftRight still
// false a queued turn would only be queued again, and the edge checks there read LaneNoOld.
void MainCharacterController::SetDoneMoveLeftRight() {
    mesStartMove = false;
    doneMoveLeftRight = true;
    engine::Transform& t = transform();
    t.setPosition(vec3(LaneWidth * float(LaneNoNew), t.position().y, 0));
    LaneNoOld = LaneNoNew;
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// ---- Jump ----

void MainCharacterController::MoveUp(bool checkMoreMove) {
    if (!allowMove) return;
    if (doneJumpHero)
        JumpHero();
    else if (checkMoreMove)
        addMoreMove = 3;
}

// The rise is driven by position, not by force: the body loses its speed and its gravity here,
// RunJumpHero lifts the runner to maxHeightJump, and SetFallJumpHero gives it back to physics.
void MainCharacterController::JumpHero() {
    RemoveForceHero(true);
    // Ending a slide can switch gravity and interpolation back on through SetRigibodyNormal, so
    // this has to come before both are turned off below.
    ResetDown(false, false);
    PlayAnim(Anim::Jump, animSpeed, false);
    runcalls::PlaySound(Sound::up);
    if (PlayerRigidBody) PlayerRigidBody->setIsKinematic(false);
    countTimeFallNormal = 0;
    speedJump = numSpeedAct * speedJumpNormal;
    // Measured from the take-off height, so a jump from raised ground climbs just as far.
    maxHeightJump = transform().position().y + jumpNormalHeight;
    doneJumpHero = false;
    if (PlayerRigidBody) {
        PlayerRigidBody->setUseGravity(false);
        PlayerRigidBody->setInterpolation(engine::RigidbodyInterpolation::None);
    }
    addMoreMove = 0;
    mesStartJump = true;
    // Divides the rise speed: 1 at take-off, then growing to its cap of 1.5 after about 0.83 s,
    // when the runner climbs at two thirds of speedJump.
    timeBeginJump = 1;
}

void MainCharacterController::RunJumpHero() {
    if (!mesStartJump || IsPlayerDead) return;
    // The rise slows by 0.01 for every 1/60 s, the same at every frame rate.
    timeBeginJump = std::min(timeBeginJump + 0.6f * runtime().time().deltaTime, 1.5f);
    engine::Transform& t = transform();
    const vec3 position = t.position();
    const vec3 target(position.x, maxHeightJump, 0);
    const vec3 moved =
        engine::moveTowards(position, target, speedJump / timeBeginJump * runtime().time().deltaTime);
    t.setPosition(moved);
    // At the top this holds on every following frame, which is how SetFallJumpHero gets to count
    // the time spent hanging there.
    if (target.y - moved.y <= 0) SetFallJumpHero();
}

// Holds the runner at the top for timeFallNormal before letting it drop. With 0.05 s and frames of
// 0.02 s, three calls wait and the fourth starts the fall.
void MainCharacterController::SetFallJumpHero() {
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += runtime().time().deltaTime;
        return;
    }
    // doneJumpHero stays false during the fall, so another jump is queued until the runner lands,
    // slides or has its moves cleared.
    mesStartJump = false;
    SetRigibodyNormal();
    AddForceHero(7);
}

void MainCharacterController::HandleOnTerrain() {
    doneJumpHero = true;
    mesStartJump = false;
    ResetCameraFollowTime();
}

// ---- Slide ----

void MainCharacterController::MoveDown(bool checkMoreMove) {
    if (!allowMove) return;
    if (isDown) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    // A slide may cut a rise short, and the rise had gravity turned off. The push of 20, against 7
    // for an ordinary fall, brings an airborne runner down quickly.
    SetRigibodyNormal();
    AddForceHero(20);
    PlayAnim(Anim::Slide, animSpeed, false);
    runcalls::PlaySound(Sound::down);
    if (PlayerCollider) {
        const vec3 c = PlayerCollider->center();
        // Centre and height change together to make the runner low; ResetDown puts both back, so
        // every way out of a slide has to go through it.
        PlayerCollider->setCenter(vec3(c.x, ColliderCenterYDown, c.z));
        PlayerCollider->setHeight(0);
    }
    doneJumpHero = true;
    isDown = true;
    mesStartJump = false;
    addMoreMove = 0;
}

// Returns true only if a slide was ended and the ground is too far below, which tells
// SetReturnRunBasic not to start the Run clip. Without a slide it changes nothing.
bool MainCharacterController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    // Cleared first because SetFallingAfterAction does not look for a fall while isDown is set.
    isDown = false;
    if (PlayerCollider) {
        const vec3 c = PlayerCollider->center();
        PlayerCollider->setCenter(vec3(c.x, ColliderCenterYUp, c.z));
        PlayerCollider->setHeight(ColliderDefaultHieght);
    }
    return SetFallingAfterAction(addFore, checkDown);
}

// ---- Falling and forces ----

bool MainCharacterController::SetFallingAfterAction(bool addFore, bool checkDown) {
    // During a jump the body must stay without gravity, or the fall would work against the rise.
    if (!doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    if (checkDown && !CheckNearGround(2) && !isDown) {
        SetAniFalling();
        return true;
    }
    return false;
}

void MainCharacterController::SetAniFalling() { engine::log("Play Falling Animatiopn"); }

// Answers true when there is no ray origin or the ray hits nothing, so a missing answer never
// counts as a fall. On a RoadGifts object its trap state decides, whatever the distance.
// Otherwise, with a limit of 2, ground 1.5 below the origin is near and ground 2.5 below is not.
bool MainCharacterController::CheckNearGround(float heightCheck) {
    if (!pointCheckRay) {
        engine::log("Runner has no ground-check ray origin");
        return true;
    }
    const vec3 origin = pointCheckRay->transform().position();
    engine::RaycastHit hit;
    if (!runtime().system<engine::PhysicsWorld>().raycast(origin, vec3(0, -1, 0), hit)) return true;
    if (engine::GameObject* ground = hit.gameObject())
        if (const RoadGifts* gift = ground->getComponent<RoadGifts>()) return !gift->GetStatusTrap();
    return std::abs(hit.point.y - origin.y) <= heightCheck;
}

void MainCharacterController::SetRigibodyNormal() {
    if (!PlayerRigidBody) return;
    PlayerRigidBody->setIsKinematic(false);
    PlayerRigidBody->setUseGravity(true);
    PlayerRigidBody->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
}

// The old velocity is wiped first, so repeated pushes do not add up. A velocity change ignores
// mass: at GameSpeed 0.5 and numSpeedAct 1, a value of 7 gives 3.5 units per second downwards and
// 20 gives 10.
void MainCharacterController::AddForceHero(float value) {
    if (!PlayerRigidBody) return;
    RemoveForceHero(false);
    const float scale = value * (GameConstantValues::GameSpeed * numSpeedAct);
    PlayerRigidBody->addForce(vec3(0, -1, 0) * scale, engine::ForceMode::VelocityChange);
    PlayerRigidBody->wakeUp();
}

void MainCharacterController::RemoveForceHero(bool sleep) {
    if (!PlayerRigidBody) return;
    PlayerRigidBody->setVelocity(vec3(0));
    PlayerRigidBody->setAngularVelocity(vec3(0));
    if (sleep) PlayerRigidBody->sleep();
}

void MainCharacterController::HandleGravity(bool flag) {
    if (PlayerRigidBody)
        PlayerRigidBody->setUseGravity(flag);
    else
        engine::log("Runner has no rigid body for gravity");
}

void MainCharacterController::DropUnderGravity() {
    if (!PlayerRigidBody) return;
    PlayerRigidBody->setUseGravity(true);
    // Replaces the whole set of constraints: the body may move along every axis but cannot tip
    // over.
    PlayerRigidBody->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

// ---- The queue ----

void MainCharacterController::AutoControlLast() {
    // The codes are 1 left, 2 right, 3 jump and 4 slide. The slot is not emptied here but by the
    // move that starts, so a request that cannot start yet waits for the next call.
    switch (addMoreMove) {
    case 1:
        if (LaneNoOld != -1) MoveLeft(true);
        break;
    case 2:
        if (LaneNoOld != 1) MoveRight(true);
        break;
    case 3:
        if (allowMove && doneJumpHero) JumpHero();
        break;
    case 4: MoveDown(true); break;
    default: break;
    }
}

// ---- Run control ----

void MainCharacterController::StartMoving() {
    allowMove = true;
    LaneNoOld = LaneNoNew = 0;
    rewindLane = 0;
    ClearMoves();
    transform().setPosition(vec3(0));
    transform().setRotation(engine::quat(1, 0, 0, 0));
    IsPlayerDead = false;
    if (AnimController) {
        // The animation controller keeps a death flag of its own, which has to be cleared along
        // with the runner's.
        AnimController->IsPlayerDead = false;
        // A run left from the pause dialogue still has the animation stopped by
        // GameManger::PauseRun; the next run would begin frozen without this.
        AnimController->ResumeAnimation();
    } else {
        engine::log("Runner has no animation controller");
    }
    SetCameraFollow(true);
    PlayAnim(Anim::Run, animSpeed, true);
}

void MainCharacterController::ClearMoves() {
    // A slide, a jump or a lane change cut short by a crash, and the move queued behind it, end
    // here: a run and a continue start running upright.
    ResetDown(false, false);
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    InProcess = false;
    // An interrupted jump leaves gravity off and an interrupted fall leaves speed behind; these
    // two calls undo both.
    RemoveForceHero(false);
    SetRigibodyNormal();
}

void MainCharacterController::ResetPlayerPos() {
    transform().setPosition(vec3(0));
    LaneNoOld = LaneNoNew = 0;
}

void MainCharacterController::ResetPowerUps() {
    // A power-up that is not running is disabled, so only an active one is stopped.
    if (MagnetManager* magnet = gameObject().getComponent<MagnetManager>(); magnet && magnet->enabled())
        magnet->StopMagnet();
    if (ScoreBoost* boost = gameObject().getComponent<ScoreBoost>(); boost && boost->enabled())
        boost->StopScoreBooster();
}

// A game speed of 0.4 plays clips at their normal rate; the starting 0.5 gives 1.25. A clip
// already playing keeps its rate until the next PlayAnim.
void MainCharacterController::UpdateAnimSpeed() { animSpeed = GameConstantValues::GameSpeed / 0.4f; }

void MainCharacterController::PlayParticles() {
    engine::ParticleSystem* particles = RebornParticle ? RebornParticle->getComponent<engine::ParticleSystem>() : nullptr;
    if (particles)
        particles->play();
    else
        engine::log("Runner has no revival particles");
}

// ---- Contacts ----

void MainCharacterController::OnCollisionEnter(const engine::Collision& /*collision*/) {
    // A runner on its way up has not landed: the ground it took off from can touch it again in
    // the step after the take-off, and that must not end the jump.
    if (IsPlayerDead || mesStartJump) return;
    doneJumpHero = true;
    HandleOnTerrain();
    // Landing in a slide must not cut the slide short, so the return to running is left to the end
    // of its clip.
    if (!isDown) SetReturnRunBasic(false);
    // Serves the landing in a slide, where the call inside SetReturnRunBasic was skipped; a queued
    // jump then starts straight out of the slide.
    AutoControlLast();
}

void MainCharacterController::OnTriggerExit(engine::Collider& /*other*/) {
    // A lane change and a rise both end with their own push downwards, so leaving a volume during
    // either needs none.
    if (mesStartMove || mesStartJump) return;
    SetRigibodyNormal();
    AddForceHero(7);
    if (isDown || CheckNearGround(2)) return;
    engine::log("Play Falling Animatiopn");
    ResetCameraFollowTime();
}

void MainCharacterController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    const std::string& tag = volume.tag();
    if (tag == "Tut") {
        if (!IsPlayerDead) IsTutorialHurdle(other);
    } else if (tag == "Hurdle") {
        if (!IsPlayerDead) DeathByHurdle(other);
    } else if (tag == "Magnet") {
        if (IsPlayerDead) return;
        // Switched off before the effect starts, so that one pickup counts once.
        volume.setActive(false);
        runcalls::ReportProgress(1, Achievment::AchievmentType::Magnet);
        runcalls::PlaySound(Sound::Magnet);
        UseMagnet();
    } else if (tag == "DoubleScore") {
        if (IsPlayerDead) return;
        volume.setActive(false);
        runcalls::PlaySound(Sound::ScoreBoster);
        runcalls::ReportProgress(1, Achievment::AchievmentType::ScoreBooster);
        DoubleScoreNow();
    } else if (tag == "Water") {
        if (!IsPlayerDead) DeathByWater(other);
    } else if (tag == "HeightCheck") {
        if (IsPlayerDead) return;
        engine::log("In Hieght check");
        // The fall is freed first, then the lane change and the rise take a step here in addition
        // to the one Update gives them.
        DropUnderGravity();
        ReturnRunBasic();
        MoveLeftRight();
        RunJumpHero();
    }
}

// Both death flags are set before OnPlayerDead is raised, so its handlers already see a dead
// runner. The bounce and the crash clip follow in DeadEffect.
void MainCharacterController::DeathByHurdle(engine::Collider& other) {
    GameConstantValues::IsPlayerDead = true;
    IsPlayerDead = true;
    GameConstantValues::IsGameStarted = false;
    runcalls::PlaySound(Sound::Hurdle);
    FreezeMovingHurdle(other);
    OnPlayerDead.raise();
    DeadEffect(other);
}

void MainCharacterController::DeathByWater(engine::Collider& other) {
    runcalls::PlaySound(Sound::Water);
    GameConstantValues::IsPlayerDead = true;
    IsPlayerDead = true;
    FreezeMovingHurdle(other);
    // The camera stops before the runner drops, so it does not follow it down.
    SetCameraFollow(false);
    OnPlayerDead.raise();
    stopAllCoroutines();
    GameConstantValues::IsGameStarted = false;
    DropUnderGravity();
}

void MainCharacterController::FreezeMovingHurdle(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    // Other volumes keep their animation; a moving hurdle stops where it struck.
    if (!volume.getComponent<UnicornMovingHurdle>()) return;
    if (engine::Animation* a = volume.getComponentInChildren<engine::Animation>(true)) a->stop();
}

// Update repeats this on every frame until RebornPlayerNow or StartMoving clears the flag, so
// anything added here must bear being run many times.
void MainCharacterController::PlayerDead() {
    allowMove = false;
    PlayAnim(Anim::Crash, animSpeed, false);
    IsPlayerDead = true;
    GameConstantValues::IsGameStarted = false;
    DropUnderGravity();
    stopAllCoroutines();
    // A continue sets the runner down at x = 0, and the lane numbers have to agree with that.
    LaneNoOld = LaneNoNew = 0;
    SetCameraFollow(false);
}

void MainCharacterController::DeadEffect(engine::Collider& other) {
    PlayerDead();
    engine::log("Play Crash Animation here ");
    AddBackwardForce(other);
    startCoroutine(HideAfter(engine::Ref<engine::GameObject>(other.gameObject())));
}

// Pushes the runner away from the nearest point of what it hit. With that point 0.5 ahead, toward
// is (0, 0, 0.5) and away becomes (0, 0, -1), scaled by BounceBackForce.
void MainCharacterController::AddBackwardForce(engine::Collider& other) {
    engine::Transform& t = transform();
    const vec3 position = t.position();
    const vec3 toward = other.closestPointOnBounds(position) - position;
    // Inside the volume there is no direction to bounce in.
    const float length = glm::length(toward);
    // Dividing by a length of zero would put NaN into the force.
    const vec3 away = length > 1e-5f ? -toward / length : vec3(0);
    t.setPosition(vec3(position.x, position.y, position.z - 1));
    if (PlayerRigidBody) PlayerRigidBody->addForce(away * BounceBackForce, engine::ForceMode::Force);
}

engine::Routine<> MainCharacterController::HideAfter(engine::Ref<engine::GameObject> obj) {
    co_await engine::WaitForSecondsRealtime(1);
    if (obj) obj->setActive(false);
}

// A tutorial crash is not a death: the death flags stay clear and OnPlayerDead is not raised.
// PlayReverseCrashAnim winds the scene back after a second, and PlayTutAgain sets the run going
// again.
void MainCharacterController::IsTutorialHurdle(engine::Collider& other) {
    if (InProcess) return;
    // Keeps a second tutorial volume from starting another rewind while this one runs.
    InProcess = true;
    runcalls::PlaySound(Sound::Hurdle);
    AddBackwardForce(other);
    engine::log("Yes it is");
    PlayAnim(Anim::Crash, animSpeed, false);
    // The score routine ends at its next tick once this is false.
    GameConstantValues::IsGameStarted = false;
    startCoroutine(PlayReverseCrashAnim());
}

engine::Routine<> MainCharacterController::PlayReverseCrashAnim() {
    co_await engine::WaitForSecondsRealtime(1);
    if (AnimController) AnimController->IsPlayerDead = false;
    // Back to the lane the step began in, so the taught move works again.
    mesStartMove = false;
    doneMoveLeftRight = true;
    addMoreMove = 0;
    // Both numbers change with the position below; otherwise the next move would start from a lane
    // the runner is not in.
    LaneNoOld = LaneNoNew = rewindLane;
    const vec3 p = transform().position();
    transform().setPosition(vec3(LaneWidth * float(rewindLane), p.y, p.z));
    if (PoolTerrian* pool = unicornPoolTerrian.get())
        pool->startCoroutine(pool->MoveBackTo(25, 0));
    else
        engine::log("Runner has no terrain pool to rewind");
    if (AnimController) AnimController->RewindAnimation(Anim::Crash, -1, false);
}

void MainCharacterController::PlayTutAgain() {
    PlayAnim(Anim::Run, animSpeed, true);
    // Raised together with the release of InProcess, so the run and the runner's moves come back
    // at once.
    GameConstantValues::IsGameStarted = true;
    InProcess = false;
}

namespace {
void playPickupBurst() {
    EffectsManager* effects = GameConstantValues::EffectsManager.get();
    engine::Transform* player = GameConstantValues::PlayerTrans.get();
    // Both references are filled in by GameManger::LoadMainMenu. Without them the burst is left
    // out, but startPowerUp still turns the power-up on.
    if (!effects || !player) {
        engine::log("No effect player or runner for the pickup burst");
        return;
    }
    effects->PlayEffectEatCoins(player->position() + vec3(0, 0.7f, 1.7f));
}


// Turns on one of the power-ups on the runner's object.
template <class PowerUp>
void startPowerUp(engine::GameObject& runner, const char* name) {
    playPickupBurst();
    if (PowerUp* powerUp = runner.getComponent<PowerUp>()) {
        // ResetPowerUps stops enabled power-ups only, so one started without this would run on
        // past the end of a run.
        powerUp->setEnabled(true);
        powerUp->CallStart();
    } else {
        engine::log("Runner has no ", name);
    }
}
}  // namespace

void MainCharacterController::UseMagnet() { startPowerUp<MagnetManager>(gameObject(), "magnet"); }

void MainCharacterController::DoubleScoreNow() { startPowerUp<ScoreBoost>(gameObject(), "score booster"); }

// The middle step of GameManger::Reborn. It clears the runner's own flag, which ends the repeated
// PlayerDead in Update, while the shared flag and allowMove wait for the end of that routine.
void MainCharacterController::RebornPlayerNow() {
    SetRigibodyNormal();
    AddForceHero(7);
    SetCameraFollow(true);
    LaneNoOld = LaneNoNew = 0;
    IsPlayerDead = false;
    if (AnimController) AnimController->IsPlayerDead = false;
}

// ---- Helpers ----

void MainCharacterController::PlayAnim(AnimationController::AnimationNames name, float speed, bool loop) {
    if (AnimController)
        AnimController->PlayAnimation(name, speed, loop);
    else
        engine::log("Runner has no animation controller");
}

namespace {
// Looked up by tag at each call, so no reference to a replaced camera is kept. Null means no
// tagged camera or no controller on it, and both callers then do nothing.
UnicornCameraController* followCamera(engine::Runtime& runtime) {
    engine::GameObject* camera = runtime.findWithTag("MainCamera");
    return camera ? camera->getComponent<UnicornCameraController>() : nullptr;
}
}  // namespace

void MainCharacterController::SetCameraFollow(bool enabled) {
    if (UnicornCameraController* camera = followCamera(runtime())) camera->setEnabled(enabled);
}

void MainCharacterController::ResetCameraFollowTime() {
    if (UnicornCameraController* camera = followCamera(runtime())) camera->ResetTimeFollow();
}
