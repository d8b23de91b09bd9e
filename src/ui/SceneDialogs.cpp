/*
 * Answers the dialog seam with Qt's own file dialog and the shared message boxes; paths cross
 * between bytes and QString by the file name encoding, titles and filters as UTF-8.
 */
#include "ui/SceneDialogs.h"

#include <QFile>
#include <QFileDialog>

#include "ui/WindowDialogs.h"

namespace sg::ui {

std::optional<std::string> QtSceneDialogs::ChooseSaveFile(QWidget* owner, const std::string& title,
                                                          const std::string& startPath, const std::string& filter) {
    const QString path = QFileDialog::getSaveFileName(owner, QString::fromStdString(title),
                                                      QFile::decodeName(QByteArray::fromStdString(startPath)),
                                                      QString::fromStdString(filter));
    if (path.isEmpty()) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

void QtSceneDialogs::Message(QWidget* owner, const std::string& text, sg::MsgIcon icon) {
    // The box offers OK alone, so the answer tells nothing and is dropped.
    messages_.Message(owner, text, icon, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
}

} // namespace sg::ui
