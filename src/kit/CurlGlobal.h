#pragma once
// libcurl's process-wide set-up, done once before the first handle is made.

class QByteArray;
struct curl_slist;

namespace kit {

// False when libcurl could not be initialised; later calls return the same answer.
bool initCurlOnce();

// Whether the linked libcurl speaks the given protocol ("ftp", "smtp", ...).
bool curlSupports(const char* protocol);

// A libcurl string list (recipients, commands), freed with it.
struct CurlList {
    curl_slist* list = nullptr;
    CurlList() = default;
    CurlList(const CurlList&) = delete;
    CurlList& operator=(const CurlList&) = delete;
    ~CurlList();
    void add(const QByteArray& s);
};

} // namespace kit
