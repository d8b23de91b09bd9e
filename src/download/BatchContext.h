#pragma once
#include "listing/ListingContext.h"

namespace sg::download {
class Browser;
class UrlFetcher;
class PreviewWindowPort;
class RunView;
struct RunControl;

struct BatchContext {
    listing::ListingContext listing;
    RunView& runView;
    Browser& browser;
    UrlFetcher& fetcher;
    PreviewWindowPort& preview;
    // The caller's requests to the run and the run's ledger; without one the
    // run keeps its ledger to itself (it still writes the report).
    RunControl* control = nullptr;
};

} // namespace sg::download
