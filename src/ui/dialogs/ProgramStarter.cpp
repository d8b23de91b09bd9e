/*
 * Starts a process that outlives this one; the program path takes the file name encoding, while
 * each argument is read as UTF-8.
 */
#include "ui/dialogs/ProgramStarter.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace sg::ui {

bool QtProgramStarter::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(program)), args);
}

} // namespace sg::ui
