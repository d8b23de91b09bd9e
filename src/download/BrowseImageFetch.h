#pragma once

namespace sg::download {
struct BatchContext;

// One item of a run: fetch the page, find the image link, save the JPEG (or
// report it present), then the preview, progress, count caption and "lastfile".
void DownloadBrowseImage(BatchContext& ctx);

} // namespace sg::download
