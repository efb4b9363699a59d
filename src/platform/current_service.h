#pragma once
// The instance of a platform service in use: the one the program set, else a default made on
// first use. An instance being destroyed stops being the one in use by itself (forget).

namespace platform {

template <class Service, class Default>
class CurrentService {
public:
    static Service& get() { return current_ ? *current_ : fallback(); }
    static void set(Service* service) { current_ = service; }
    static void forget(const Service* service) {
        if (current_ == service) current_ = nullptr;
    }

private:
    static Default& fallback() {
        static Default service;
        return service;
    }
    static inline Service* current_ = nullptr;
};

}  // namespace platform
