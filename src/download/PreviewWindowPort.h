#pragma once
#include <string>

namespace sg::download {
// The preview window frmImagePreview as the image fetch uses it.
class PreviewWindowPort {
public:
    virtual ~PreviewWindowPort() = default;
    virtual void ShowPreview() = 0;
    // Decodes the image file into imgPreview; throws StepError when it cannot.
    virtual void SetPreviewPicture(const std::string& path) = 0;
};

} // namespace sg::download
