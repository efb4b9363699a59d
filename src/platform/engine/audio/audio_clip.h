#pragma once
// A sound: its name, length in seconds and where its samples come from (a file under the assets,
// which the desktop audio output loads). Shared by handle (AudioClipHandle).

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length, std::string path = {})
        : name_(std::move(name)), path_(std::move(path)), length_(length > 0 ? length : 0) {}
    static std::shared_ptr<AudioClip> create(std::string name, float length, std::string path = {}) {
        return std::make_shared<AudioClip>(std::move(name), length, std::move(path));
    }

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return length_; }

private:
    std::string name_;
    std::string path_;
    float length_;
};

using AudioClipHandle = std::shared_ptr<AudioClip>;

}  // namespace engine
