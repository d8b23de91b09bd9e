#pragma once
// The console has no preview window. The console window's chkShow is never
// ticked, so the image fetch does not ask for one; a picture is still checked
// to be a readable file, as a real preview would need.
#include <string>

#include "download/PreviewWindowPort.h"

namespace sg::cli {

class ConsolePreview : public sg::download::PreviewWindowPort {
public:
    void ShowPreview() override {}
    void SetPreviewPicture(const std::string& path) override;
};

} // namespace sg::cli
