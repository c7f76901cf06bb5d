/*
 * Sets up libcurl once per process, asks which protocols the linked library speaks, and frees
 * string lists built with it.
 */
#include "kit/CurlGlobal.h"

#include <QByteArray>

#include <cstring>
#include <curl/curl.h>

namespace kit {

bool initCurlOnce()
{
    // A function-local static runs curl_global_init a single time, and every later call returns
    // that first result.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

bool curlSupports(const char* protocol)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->protocols)
        return false;
    for (const char* const* p = info->protocols; *p; ++p)
        if (std::strcmp(*p, protocol) == 0)
            return true;
    return false;
}

CurlList::~CurlList() { curl_slist_free_all(list); }

void CurlList::add(const QByteArray& s) { list = curl_slist_append(list, s.constData()); }

} // namespace kit
