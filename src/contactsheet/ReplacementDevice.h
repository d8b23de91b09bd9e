#pragma once
// A write-only QIODevice over sg::FileReplacement, for the Qt writers (the PDF
// writer, the PNG encoder): what they write goes to the temporary file beside
// the name, and Commit() puts it in place. A link at the name the user gave is
// followed to the file it leads to, as for every file the user names.
#include <QIODevice>
#include <QString>
#include <memory>
#include <string>

#include "state/ReplaceFile.h"

namespace sg::contactsheet {

class ReplacementDevice : public QIODevice {
public:
    explicit ReplacementDevice(const std::string& path);
    ~ReplacementDevice() override;

    // Opens the temporary file; false with ErrorText() when it cannot be made.
    bool Begin();
    // Puts the file in place; false with ErrorText() when that or a write failed.
    bool Commit();
    // Drops what was written; the name keeps what it had.
    void Cancel();
    QString ErrorText() const { return error_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::string path_;
    std::unique_ptr<sg::FileReplacement> file_;
    QString error_;
};

} // namespace sg::contactsheet
