#pragma once
#include "listing/ListingContext.h"

namespace sg {
class Browser;
class UrlFetcher;
class PreviewWindowPort;

struct BatchContext {
    ListingContext listing;
    Browser& browser;
    UrlFetcher& fetcher;
    PreviewWindowPort& preview;
};

} // namespace sg
