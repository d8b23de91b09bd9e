#pragma once
// The result listing a gateway search gives, as a browser saves it: the
// "saved from url" line with the gateway's address first, a table row per
// scene with its browse-product link and its acquisition time, now and then a
// row without browse (the grey ftp icon), and the version line at the end.
#include <string>
#include <vector>

#include "SceneCatalog.h"

namespace demo {
struct DemoCentre;

struct ListingRequest {
    const DemoCentre* centre = nullptr;
    std::string version = "3.6.2";       // "3.6*" lays the table out as 3.6 did, else as 3.1
    std::string hostPort;                // e.g. "edcimswww.localhost:8123"
    std::vector<Scene> scenes;
    bool lfOnly = false;                 // lines end in LF instead of CR LF
    int greyEvery = 4;                   // a row without browse after every n-th scene; 0: none
};

// True for the versions whose table has the "Sample" link (3.6, 3.6.1, 3.6.2, ...).
bool HasSampleLinkLayout(const std::string& version);

std::string ListingHtml(const ListingRequest& request);

} // namespace demo
