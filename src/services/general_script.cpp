/*
 * Takes a screenshot and hands it to the share sheet in one sequence. TakeScreenShot fixes the
 * time-based file name, then the Capture coroutine swaps the objects, saves the picture and swaps
 * them back. ShareImage follows only after a successful save, and imageFinalPath carries the path
 * between the two.
 */
#include "services/general_script.h"

#include <filesystem>

#include "platform/clock/clock.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "services/assign_ad_ids_zor.h"

void GeneralScript::NativeShare::Share() const { platform::Device::current().share(text, file); }

GeneralScript::~GeneralScript() {
    if (_instance == this) _instance = nullptr;
}

void GeneralScript::Awake() {
    if (!_instance) _instance = this;
}

void GeneralScript::Start() { nativeShare = {}; }

std::string GeneralScript::FileNameByDate(const platform::DateTime& moment) {
    const platform::CivilTime c = moment.civil();
    return std::to_string(c.year) + std::to_string(c.month) + std::to_string(c.day) + "_" + std::to_string(c.hour) +
           std::to_string(c.minute) + std::to_string(c.second);
}

void GeneralScript::TakeScreenShot(engine::GameObject* objectToTempHide, engine::GameObject* objectToShowOnScreenShot) {
    currentDateTime = platform::Clock::current().localNow();
    fileNameByDate = FileNameByDate(currentDateTime);
    startCoroutine(Capture(objectToTempHide, objectToShowOnScreenShot));
}

// Either object may be absent or be destroyed during the waits, so the Refs are tested again
// before each use.
engine::Routine<> GeneralScript::Capture(engine::Ref<engine::GameObject> hide, engine::Ref<engine::GameObject> show) {
    if (hide) hide->setActive(false);
    if (show) show->setActive(true);
    // Lets a frame be drawn with the swapped objects before the screen is captured.
    co_await engine::WaitForEndOfFrame{};
    const bool saved = SaveImageForSharing("Tollbrook", "TempImages" + fileNameByDate);
    co_await engine::WaitForEndOfFrame{};
    // Runs whether or not the save worked. hide ends active and show ends inactive, whatever they
    // were before.
    if (hide) hide->setActive(true);
    if (show) show->setActive(false);
    if (saved) ShareImage();
}

// Saves only; the sharing is left to Capture. imageFinalPath changes only on success, so a failed
// save keeps the earlier path.
bool GeneralScript::SaveImageForSharing(const std::string& directoryName, const std::string& pictureName) {
    const std::string& data = runtime().app().persistentDataPath;
    if (data.empty()) {
        engine::log("GeneralScript: no data folder; the screenshot is not saved");
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(data) / directoryName;
    std::error_code error;
    // A folder that already exists is not an error, and a failure is reported through error
    // instead of a filesystem exception.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::log("GeneralScript: cannot create ", folder.string(), " (", error.message(), ")");
        return false;
    }
    const std::string path = (folder / (pictureName + ".png")).string();
    if (!platform::Device::current().captureScreen(path)) {
        engine::log("GeneralScript: the screen could not be captured to ", path);
        return false;
    }
    imageFinalPath = path;
    return true;
}

void GeneralScript::ShareImage() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    // Without a holder the picture is still shared, with an empty text.
    nativeShare.text = ids ? ids->textToShare : std::string();
    nativeShare.file = imageFinalPath;
    nativeShare.Share();
}
