#pragma once
// A sound: its name, length in seconds and where its samples come from: a file under the assets,
// or a recipe the desktop audio output synthesizes. Shared by handle (AudioClipHandle).

#include <memory>
#include <string>

#include "platform/engine/audio/sound_recipe.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length, std::string path = {}, std::shared_ptr<const SoundRecipe> recipe = {})
        : name_(std::move(name)), path_(std::move(path)), recipe_(std::move(recipe)), length_(length > 0 ? length : 0) {}
    static std::shared_ptr<AudioClip> create(std::string name, float length, std::string path = {},
                                             std::shared_ptr<const SoundRecipe> recipe = {}) {
        return std::make_shared<AudioClip>(std::move(name), length, std::move(path), std::move(recipe));
    }

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const SoundRecipe* recipe() const { return recipe_.get(); }
    float length() const { return length_; }

private:
    std::string name_;
    std::string path_;
    std::shared_ptr<const SoundRecipe> recipe_;
    float length_;
};

using AudioClipHandle = std::shared_ptr<AudioClip>;

}  // namespace engine
