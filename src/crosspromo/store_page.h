#pragma once
// Store pages of promoted apps: the store's web address, path "/store/apps/details", and the
// app's store id as the URL-encoded value of the query key "id". The store's web address is the
// scheme and host of the configured store page prefix; with none configured there is no page.

#include <functional>
#include <string>
#include <string_view>

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string UrlEncodeQueryValue(std::string_view value);

// The app-details page of `id`, or "" when no store address is configured.
std::string StoreAppDetailsAddress(std::string_view id);

// A button action that opens the app-details page of `id` (logging when there is none).
std::function<void()> OpenStorePageAction(std::string id);
