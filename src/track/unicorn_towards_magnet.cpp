#include "track/unicorn_towards_magnet.h"

void UnicornTowardsMagnet::DestroyMe() {
    // The pull itself comes with the track's magnet code.
}
