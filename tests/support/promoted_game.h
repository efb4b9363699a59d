#pragma once
// The real game on a test's runtime and its device services, with its promotion served by a
// loopback HTTP server: the addresses file in the data folder names the server's descriptors,
// media and store page, the network is scripted (reachable, fast ping) and the device records
// what the game asks of it.
// Stored values skip the privacy panels, and a remote configuration kept from an earlier start
// has ads on, so the loading screen's picture card runs too.
//
//   engine::Runtime rt;
//   PromotedGame game(rt);
//   game.boot();
//   game.toMenu();

#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "support/device_services.h"
#include "support/loopback_http_server.h"

namespace testing_support {

class PromotedGame {
public:
    static constexpr const char* kAppId = "com.rainbowhoof.skyrace";
    static constexpr const char* kAppTitle = "Sky Race";
    static constexpr int kVideoWidth = 64, kVideoHeight = 36, kVideoFrames = 20, kVideoFps = 10;

    // Serves the promotion when `served`; otherwise the addresses file stays empty, as shipped.
    explicit PromotedGame(engine::Runtime& runtime, bool served = true);
    ~PromotedGame();
    PromotedGame(const PromotedGame&) = delete;
    PromotedGame& operator=(const PromotedGame&) = delete;

    // Starts the services as the program does and loads the loading scene; with `window` the
    // services are the window's (the desktop's device, ad panel and notifications).
    void boot(bool window = false);
    // Steps through the loading screen into the menu, in large virtual steps.
    void toMenu();

    // Frame i of the promoted video: red fading to blue over the clip, a little green.
    static void paintVideoFrame(int index, int width, int height, uint8_t* rgb);
    static std::string storePage(const std::string& appId);

    engine::Runtime& runtime;
    DeviceServices services;
    platform::ScriptedNetwork& network = services.network;
    platform::RecordingDevice& device = services.device;
    const std::string& folder = services.folder;
    LoopbackHttpServer& server;
    // The promoted app's video as served; boot() makes the clip of paintVideoFrame when empty.
    std::string video;
    // The descriptor served for the video panel; boot() lists the one promoted app when empty.
    std::string descriptor;

    std::vector<std::string> openedUrls() const;
    int requests(const std::string& path) const;

private:
    bool served_;
};

}  // namespace testing_support
