/*
 * Opens the dialogs without blocking the caller: the file choice comes back later through a
 * callback, and messages are passed on to messages_, which must outlive this object.
 */
#include "ui/scenes/SceneDialogs.h"

#include <QFile>
#include <QFileDialog>

#include "ui/dialogs/WindowDialogs.h"

namespace sg::ui {

void QtSceneDialogs::ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& startPath,
                                    const std::string& filter, Chosen chosen) {
    auto* dialog = new QFileDialog(owner, QString::fromStdString(title),
                                   QFile::decodeName(QByteArray::fromStdString(startPath)),
                                   QString::fromStdString(filter));
    dialog->setObjectName("dlgSaveFile");
    // Nobody keeps the dialog after this method returns, so it frees itself and the stored
    // callback, chosen or cancelled.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (owner) dialog->setWindowModality(Qt::WindowModal);
    // Runs after this method has returned, so whatever `chosen` refers to must still exist then.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& path) {
        if (!path.isEmpty() && chosen) chosen(QFile::encodeName(path).toStdString());
    });
    dialog->open();
}

void QtSceneDialogs::Message(QWidget* owner, const std::string& text, sg::MsgIcon icon) {
    messages_.Notice(owner, text, icon);
}

} // namespace sg::ui
