/*
 * Declares the state and entry points of a component that the engine drives through its overridden
 * hooks, while other code drives it through the public swipe and run-control methods. Both routes
 * work on the same members: public fields hold tuning values, object references and the lane
 * numbers, and private flags track a sideways move, a jump or a slide. The const accessors expose
 * part of that private state without letting a caller change it. OnPlayerDead is static, so its
 * listeners are shared by all instances and are not tied to the life of one runner.
 */
#pragma once
// The runner: moves it between the three lanes, jumps and slides it, lets gravity take it down,
// keeps one queued swipe, and handles its contacts: landing, pickups, tutorial bounces and death.

#include <array>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "run/animation_controller.h"
#include "track/pool_terrian.h"

// The class passes itself to its base as the template argument, which gives the base the concrete
// type at compile time. A class copied from this one must put its own name there.
class MainCharacterController : public engine::Cloneable<MainCharacterController> {
public:
    using PlayerDeath = std::function<void()>;
    // Raised once per deadly contact.
    static inline engine::Event<> OnPlayerDead;

    MainCharacterController();

    float LaneWidth = 1.25f;
    // Half of the 0.7 height below: an upright capsule 0.7 tall and centred at 0.35 spans 0 to
    // 0.7, so its foot rests at the local origin. Change one value without the other and the foot
    // rises or sinks.
    float ColliderCenterYUp = 0.35f;
    float ColliderDefaultHieght = 0.7f;
    float ColliderCenterYDown = 0.2f;
    float animSpeed = 1;
    float BounceBackForce = 2;
    bool IsPlayerDead = false;
    engine::Ref<AnimationController> AnimController;
    engine::Ref<PoolTerrian> unicornPoolTerrian;
    int LaneNoOld = 0;
    int LaneNoNew = 0;
    engine::Ref<engine::GameObject> pointCheckRay;
    engine::Ref<engine::GameObject> RebornParticle;
    float jumpNormalHeight = 5;
    float speedJumpNormal = 1;
    float speedMoveLeftRight = 1;
    float numSpeedAct = 2;
    float speedMove = 1;
    float ScoreFector = 1;
    bool allowMove = false;
    bool InProcess = false;

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    // Solid contacts arrive with a Collision record, overlaps with the bare Collider, which is the
    // type the death and bounce helpers take.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Swipe commands.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);

    // Run control.
    void StartMoving();
    void ResetPowerUps();
    void ResetPlayerPos();
    void UpdateAnimSpeed();
    void HandleGravity(bool flag);
    void PlayParticles();

    // Movement steps.
    void SetRigibodyNormal();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    bool CheckNearGround(float heightCheck);
    // Both flags are plain bools, here and in ResetDown, so swapped arguments still compile; check
    // their order at each call.
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool ResetDown(bool addFore, bool checkDown);
    void SetReturnRunBasic(bool autoReturn);
    void ReturnRunBasic();
    void HandleOnTerrain();
    void AutoControlLast();
    void MoveLeftRight();
    void RunJumpHero();

    // Contacts and death.
    void PlayerDead();
    void DeadEffect(engine::Collider& other);
    void AddBackwardForce(engine::Collider& other);
    // The reference is taken by value so that the routine owns a copy: it can resume after the
    // caller has returned, when a reference to the caller's variable would dangle.
    engine::Routine<> HideAfter(engine::Ref<engine::GameObject> obj);
    void IsTutorialHurdle(engine::Collider& other);
    engine::Routine<> PlayReverseCrashAnim();
    void PlayTutAgain();
    // The lane a tutorial rewind puts the runner back in: the one it held when the step began.
    void RememberRewindLane() { rewindLane = LaneNoNew; }
    void UseMagnet();
    void DoubleScoreNow();
    void RebornPlayerNow();

    // Read-only views of the working state.
    bool movingSideways() const { return mesStartMove; }
    // This and jumpDone() read two separate flags, so neither can be taken as the negation of the
    // other.
    bool rising() const { return mesStartJump; }
    bool jumpDone() const { return doneJumpHero; }
    bool sliding() const { return isDown; }
    int queuedMove() const { return addMoreMove; }
    float jumpDivisor() const { return timeBeginJump; }
    float hoverTime() const { return countTimeFallNormal; }
    float jumpTop() const { return maxHeightJump; }

private:
    void ClearMoves();
    void MoveSideways(bool left, bool checkMoreMove);
    void MoveHero(bool moveLeft);
    void SetDoneMoveLeftRight();
    void JumpHero();
    void SetFallJumpHero();
    void SetAniFalling();
    void loadPlayerStates();
    void ResetData();
    void DropUnderGravity();
    void DeathByHurdle(engine::Collider& other);
    void DeathByWater(engine::Collider& other);
    void FreezeMovingHurdle(engine::Collider& other);
    // AnimationNames is nested in AnimationController, so this header needs that class's full
    // definition; a forward declaration would not do.
    void PlayAnim(AnimationController::AnimationNames name, float speed, bool loop);
    void SetCameraFollow(bool enabled);
    void ResetCameraFollowTime();

    engine::Ref<engine::CapsuleCollider> PlayerCollider;
    engine::Ref<engine::Rigidbody> PlayerRigidBody;
    bool mesStartMove = false;
    bool doneMoveLeftRight = true;
    int sightCheckMove = 1;
    // A single number, not a list: a second waiting swipe can only replace the first or be
    // dropped.
    int addMoreMove = 0;
    bool isDown = false;
    bool mesStartJump = false;
    float speedJump = 1;
    bool doneJumpHero = true;
    float maxHeightJump = 100;
    float timeBeginJump = 1;
    float timeFallNormal = 0.2f;
    float countTimeFallNormal = 0;
    // Valid indexes are 0 to 3, and index 2 gives 14; operator[] does not check the range.
    std::array<float, 4> MagnetPower{10, 12, 14, 16};
    // Holds a copy, so later lane changes leave it alone: remembered at lane 1, it stays 1 when
    // LaneNoNew moves on.
    int rewindLane = 0;
};
