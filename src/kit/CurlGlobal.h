#pragma once
// libcurl's process-wide set-up, done once before the first handle is made.

namespace kit {

// False when libcurl could not be initialised; later calls return the same answer.
bool initCurlOnce();

// Whether the linked libcurl speaks the given protocol ("ftp", "smtp", ...).
bool curlSupports(const char* protocol);

} // namespace kit
