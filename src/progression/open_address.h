#pragma once
// Opens a configured web address through the device, or says in the log why it did not.

#include <string_view>

void OpenAddress(std::string_view address, std::string_view what);
