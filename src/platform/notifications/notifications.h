#pragma once
// Local notifications: a schedule kept in the data folder (notifications.json) so it survives
// restarts, channels that must be registered before a notification may use them, and the
// showing of due notifications. A due one is handed to the presenter (the desktop's
// notification service when the program installs it) and always logged; of several that fell
// due at once (the game was closed meanwhile) only the latest is shown, the others are dropped.

#include <functional>
#include <string>
#include <vector>

#include "platform/clock/date_time.h"
#include "platform/engine/runtime.h"

namespace platform {

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;  // local wall-clock time
    std::string channel;
};

struct NotificationChannel {
    std::string id;
    std::string name;
};

class Notifications : public engine::RuntimeSystem {
public:
    // Shows one notification; false when it could not.
    using Presenter = std::function<bool(const LocalNotification&)>;
    static constexpr float kCheckEverySeconds = 1;
    // A longer schedule file is not read (the game keeps about ten notifications).
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    explicit Notifications(engine::Runtime& runtime);
    static Notifications& of(engine::Runtime& runtime) { return runtime.system<Notifications>(); }

    void registerChannel(const NotificationChannel& channel);
    bool hasChannel(const std::string& id) const;
    // Adds a notification to the schedule; refused (false, with a log line) on an unregistered
    // channel or a fire time outside the calendar.
    bool schedule(const LocalNotification& notification);
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // Every notification shown since start-up, in order.
    const std::vector<LocalNotification>& shown() const { return shown_; }

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // Shows the latest of what is due now and drops the rest of it.
    void showDue();
    std::string schedulePath() const;

    void update(float dt) override;

private:
    mutable bool saveFailing_ = false;  // the last save failed and said so
    void load();
    void save() const;

    engine::Runtime& runtime_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> shown_;
    Presenter presenter_;
    float sinceCheck_ = 0;
};

}  // namespace platform
