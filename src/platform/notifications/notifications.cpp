/*
 * Keeps channels and scheduled notifications in memory and mirrors both to one JSON file on every
 * change. The constructor loads that file, so channels registered in an earlier run are accepted
 * by schedule() at once. update() runs on the frame clock and calls showDue() about once a second,
 * which moves due entries out of the schedule, saves, and gives the latest to the presenter.
 * Without a data folder, load() and save() do nothing and the rest works from memory.
 */
#include "platform/notifications/notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/clock/clock.h"
#include "platform/engine/log.h"
#include "platform/files/data_files.h"

namespace platform {

Notifications::Notifications(engine::Runtime& runtime) : runtime_(runtime) { load(); }

std::string Notifications::schedulePath() const {
    const std::string& folder = runtime_.app().persistentDataPath;
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "notifications.json").string();
}

// A channel with a known id is overwritten in place, so registering the same channels at every
// start renames them if needed but adds no duplicates.
void Notifications::registerChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
    save();
}

bool Notifications::hasChannel(const std::string& id) const {
    return std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == id; });
}

// Nothing is compared with the entries already scheduled: passing the same notification twice
// stores it twice.
bool Notifications::schedule(const LocalNotification& notification) {
    if (!hasChannel(notification.channel)) {
        engine::log("notifications: channel '", notification.channel, "' is not registered; \"", notification.title,
                    "\" not scheduled");
        return false;
    }
    // Checked before the entry is added, so a refused notification changes neither the list nor
    // the file.
    if (!notification.fireTime.inRange()) {
        engine::log("notifications: \"", notification.title, "\" has a fire time outside the calendar; not scheduled");
        return false;
    }
    scheduled_.push_back(notification);
    save();
    return true;
}

void Notifications::update(float) {
    // Adds up the runtime's unscaled frame time and ignores the argument, so the check does not
    // depend on the scaled step.
    sinceCheck_ += runtime_.time().unscaledDeltaTime;
    if (sinceCheck_ < kCheckEverySeconds) return;
    // The excess over a second is dropped rather than carried over: after one long frame there is
    // one check, not several in a row.
    sinceCheck_ = 0;
    showDue();
}

void Notifications::showDue() {
    const DateTime now = Clock::current().localNow();
    std::vector<LocalNotification> due;
    // Removes due entries from the schedule and collects them in the same pass. An entry whose
    // time equals now counts as due.
    std::erase_if(scheduled_, [&](const LocalNotification& n) {
        if (n.fireTime.ticks > now.ticks) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return;
    // Saved before anything is shown, so a crash while presenting cannot bring the same reminders
    // back at the next start.
    save();
    // Reminders that fell due while the game was closed (or the machine slept) would all pop up
    // at once: only the latest is shown.
    auto latest = std::max_element(due.begin(), due.end(), [](auto& a, auto& b) { return a.fireTime.ticks < b.fireTime.ticks; });
    // With three due, the latest is shown and the line reads "2 overdue reminders"; with two due
    // it reads "1 overdue reminder".
    if (due.size() > 1)
        engine::log("notifications: ", due.size() - 1, " overdue reminder", due.size() > 2 ? "s" : "",
                    " dropped; showing the latest only");
    const LocalNotification& n = *latest;
    // A missing presenter and one that returns false are treated alike: the notification is logged
    // as such and still joins shown_, and it is not tried again.
    const bool presented = presenter_ && presenter_(n);
    engine::log("notification [", n.channel, "] ", n.title, ": ", n.text, presented ? "" : " (logged only)");
    shown_.push_back(n);
}

void Notifications::load() {
    const std::string path = schedulePath();
    if (path.empty()) return;
    std::string problem;
    const auto text = files::readKept(path, kMaxFileBytes, problem);
    if (!text) {
        // No text together with no problem is a silent start with empty lists.
        if (!problem.empty()) engine::log("notifications: ", path, " ", problem, "; starting with an empty schedule");
        // A folder in the way stops every save too: that needs no second line.
        std::error_code ignored;
        saveFailing_ = std::filesystem::is_directory(path, ignored);
        return;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches together with valid JSON that is not an object.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::log("notifications: ", path, " is unreadable; starting with an empty schedule");
        return;
    }
    // A missing list counts as empty, but a missing or wrongly typed field inside an entry throws.
    try {
        for (auto& c : json.value("channels", nlohmann::json::array()))
            channels_.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>()});
        // Only the ticks are stored, so the kind is set to Local again here, matching how fire
        // times are understood.
        for (auto& n : json.value("scheduled", nlohmann::json::array()))
            scheduled_.push_back({n.at("title").get<std::string>(),
                                  n.at("text").get<std::string>(),
                                  n.at("small_icon").get<std::string>(),
                                  n.at("large_icon").get<std::string>(),
                                  {n.at("fire_ticks").get<int64_t>(), DateTimeKind::Local},
                                  n.at("channel").get<std::string>()});
    } catch (const nlohmann::json::exception& e) {
        engine::log("notifications: ", path, " has a malformed entry (", e.what(),
                    "); starting with an empty schedule");
        // Entries read before the bad one are already in the lists; both are emptied so that no
        // partial schedule is left.
        channels_.clear();
        scheduled_.clear();
    }
}

// Rewrites the whole file each time, first under a temporary name and then by renaming, so the old
// schedule stays in place until the new one is written.
void Notifications::save() const {
    const std::string path = schedulePath();
    if (path.empty()) return;
    nlohmann::json json = {{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
    for (auto& c : channels_) json["channels"].push_back({{"id", c.id}, {"name", c.name}});
    for (auto& n : scheduled_)
        json["scheduled"].push_back({{"title", n.title},
                                     {"text", n.text},
                                     {"small_icon", n.smallIcon},
                                     {"large_icon", n.largeIcon},
                                     {"fire_ticks", n.fireTime.ticks},
                                     {"channel", n.channel}});
    const std::string temporary = path + ".part";
    {
        // The inner block ends the stream's life, closing the file before it is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        // Text that is not valid UTF-8 gets replacement characters; the default handler would
        // throw out of save().
        out << json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!out) {
            if (!saveFailing_) engine::log("notifications: could not write ", temporary);
            saveFailing_ = true;
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    // Said once until saving works again, however often the schedule changes.
    if (error && !saveFailing_) engine::log("notifications: could not replace ", path, " (", error.message(), ")");
    saveFailing_ = bool(error);
    // Must follow the assignment to saveFailing_, because remove() overwrites error with its own
    // result.
    if (error) std::filesystem::remove(temporary, error);
}

}  // namespace platform
