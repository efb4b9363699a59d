#pragma once
// A coin, apple or carrot on a patch: revealed when the runner comes near, collected on contact.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "track/type_items.h"

class InformationOfItem final : public engine::Cloneable<InformationOfItem> {
public:
    using CollectCoin = std::function<void()>;
    using CollectApple = std::function<void()>;
    using CollectCarrot = std::function<void()>;
    static inline engine::Event<> OnCollectCoin;
    static inline engine::Event<> OnCollectApple;
    static inline engine::Event<> OnCollectCarrot;

    TypeItems typeItem = TypeItems::coin;
    engine::Ref<engine::GameObject> meshShow;
    float speedRotate = 50;
    engine::vec3 locPos{0};
    std::string valueText;
    int indexText = -1;
    float rangeShowCoin = 20;

    InformationOfItem();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void CallStart();
    void ResetItem();
    void ResetTransform();
    void UpdateShowItems();
    void AddCoin();
    void AddApple();
    void AddCarrot();

private:
    bool checkShowItems = false;
    bool startNow = false;
    // The mesh's turn in one step, worked out again only when the angle changes.
    float turnDegrees_ = 0;
    engine::quat turn_{1, 0, 0, 0};
};
