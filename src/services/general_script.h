#pragma once
// Screenshots for sharing: captures the screen (optionally hiding one object and showing another
// for the picture), saves it as a PNG in the data folder and opens the share sheet with it.

#include <string>

#include "platform/clock/date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class GeneralScript : public engine::Cloneable<GeneralScript> {
public:
    // What the share sheet gets: a text and one attached file.
    struct NativeShare {
        std::string text;
        std::string file;
        void Share() const;
    };

    // The first one created stays.
    static inline GeneralScript* _instance = nullptr;

    NativeShare nativeShare;
    platform::DateTime currentDateTime;
    std::string fileNameByDate;
    std::string imageFinalPath;

    ~GeneralScript() override;
    void Awake() override;
    void Start() override;

    void TakeScreenShot(engine::GameObject* objectToTempHide, engine::GameObject* objectToShowOnScreenShot);
    // Captures the screen into `directoryName`/`pictureName`.png under the data folder, then shares it.
    bool SaveImageForSharing(const std::string& directoryName, const std::string& pictureName);
    void ShareImage();

    // 9 May 2024 08:05:07 gives "202459_857".
    static std::string FileNameByDate(const platform::DateTime& moment);

private:
    engine::Routine<> Capture(engine::Ref<engine::GameObject> hide, engine::Ref<engine::GameObject> show);
};
