#include "ui/dialogs/QtWindowDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace sg::ui {
namespace {

// The reverse of the decodeName calls on the start folders, so a path survives the round trip in
// the form that file system calls take.
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QMessageBox::Icon BoxIcon(sg::MsgIcon icon) {
    switch (icon) {
    case sg::MsgIcon::Warning: return QMessageBox::Warning;
    case sg::MsgIcon::Critical: return QMessageBox::Critical;
    case sg::MsgIcon::Information: return QMessageBox::Information;
    case sg::MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

sg::MsgAnswer QtWindowDialogs::Message(QWidget* owner, const std::string& text, sg::MsgIcon icon,
                                       sg::MsgButtons buttons, sg::MsgAnswer defaultAnswer) {
    QMessageBox box(BoxIcon(icon), "Scenegrab", QString::fromStdString(text), QMessageBox::NoButton, owner);
    if (buttons == sg::MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // A default other than No, even Ok, selects the Yes button.
        box.setDefaultButton(defaultAnswer == sg::MsgAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        // Everything but Yes counts as No; Esc and the close button also end here, since Qt takes
        // the No button as the escape button.
        return box.exec() == QMessageBox::Yes ? sg::MsgAnswer::Yes : sg::MsgAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return sg::MsgAnswer::Ok;
}

void QtWindowDialogs::Notice(QWidget* owner, const std::string& text, sg::MsgIcon icon) {
    auto* box = new QMessageBox(BoxIcon(icon), "Scenegrab", QString::fromStdString(text), QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Told while the user works in another window (the Scenes window, say):
    // the box shows in front of its own window without taking the keys meant
    // for the other one.
    if (owner && !owner->window()->isActiveWindow()) box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->open();
}

std::optional<std::string> QtWindowDialogs::ChooseFolder(QWidget* owner, const std::string& title,
                                                         const std::string& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title),
                                                             QFile::decodeName(QByteArray::fromStdString(startFolder)));
    if (folder.isEmpty()) return std::nullopt;
    return PathBytes(folder);
}

std::optional<sg::ChosenFile> QtWindowDialogs::ChooseOpenFile(QWidget* owner, const std::string& filter) {
    const QString path = QFileDialog::getOpenFileName(owner, QString(), QString(), QString::fromStdString(filter));
    if (path.isEmpty()) return std::nullopt;
    // The full path comes first, then the bare name: /data/list.txt gives "/data/list.txt" and
    // "list.txt".
    return sg::ChosenFile{PathBytes(path), PathBytes(QFileInfo(path).fileName())};
}

namespace {

// A file dialog that returns at once and goes when it is closed.
QFileDialog* OpenedDialog(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                          QFileDialog::FileMode mode) {
    auto* dialog = new QFileDialog(owner, title, start, filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(mode);
    // Directory mode by itself still lists files among the folders.
    if (mode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
    if (owner) dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

} // namespace

void QtWindowDialogs::ChooseFolderThen(QWidget* owner, const std::string& title, const std::string& startFolder,
                                       std::function<void(const std::string&)> chosen) {
    QFileDialog* dialog = OpenedDialog(owner, QString::fromStdString(title),
                                       QFile::decodeName(QByteArray::fromStdString(startFolder)), QString(),
                                       QFileDialog::Directory);
    // The callback moves into the connection and so lives as long as the dialog. Cancelling emits
    // no fileSelected, so the caller hears nothing and must not wait for an answer.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& folder) {
        if (!folder.isEmpty() && chosen) chosen(PathBytes(folder));
    });
    dialog->open();
}

void QtWindowDialogs::ChooseOpenFileThen(QWidget* owner, const std::string& filter,
                                         std::function<void(const sg::ChosenFile&)> chosen) {
    QFileDialog* dialog =
        OpenedDialog(owner, QString(), QString(), QString::fromStdString(filter), QFileDialog::ExistingFile);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& path) {
        if (!path.isEmpty() && chosen) chosen(sg::ChosenFile{PathBytes(path), PathBytes(QFileInfo(path).fileName())});
    });
    dialog->open();
}

void QtWindowDialogs::EndProgram(int exitCode) {
    // _Exit runs no destructors and no atexit handlers, so C streams are flushed by hand first.
    // Text still held in a C++ file stream or a Qt object is lost.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace sg::ui
