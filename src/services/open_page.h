#pragma once
// Opens one of the holder's page addresses in the browser; an empty address opens nothing.

#include <string>

void OpenPage(const std::string& address, const char* what);
