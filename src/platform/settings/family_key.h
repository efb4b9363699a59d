#pragma once
// A stored key made at run time from a fixed prefix and a whole number ("Unicorn" and 3 make
// "Unicorn3"), built without touching the heap so per-frame reads stay allocation-free.
//
//     int owned = Settings::current().getInt(FamilyKey("Unicorn", index));

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

class FamilyKey {
public:
    FamilyKey(std::string_view prefix, int64_t number) {
        if (prefix.size() + 20 > sizeof inline_) {
            long_.assign(prefix);
            long_ += std::to_string(number);
            return;
        }
        std::memcpy(inline_, prefix.data(), prefix.size());
        size_ = size_t(std::to_chars(inline_ + prefix.size(), inline_ + sizeof inline_, number).ptr - inline_);
    }

    std::string_view view() const { return size_ ? std::string_view(inline_, size_) : std::string_view(long_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

private:
    char inline_[64];
    size_t size_ = 0;
    std::string long_;  // only for prefixes too long for the inline buffer
};

}  // namespace platform
