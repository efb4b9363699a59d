#pragma once
// Opens a page address in the browser. An address that is not set (or not a web address) opens
// nothing: the log says why, and a short message on screen tells the player the page is not there.
// True when the page was opened.

#include <string_view>

bool OpenPage(std::string_view address, std::string_view what);
