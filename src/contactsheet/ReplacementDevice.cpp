/*
 * Passes what a Qt writer sends on to a FileReplacement and turns its StepErrors into failure
 * results with a text. The order is Begin(), the writes, then Commit() or Cancel(). A failed write
 * drops `file_`, so later writes and Commit() fail as well, and the text of that first error is
 * kept.
 */
#include "contactsheet/ReplacementDevice.h"

#include <string_view>

#include "state/StepError.h"

namespace sg::contactsheet {

ReplacementDevice::ReplacementDevice(const std::string& path) : path_(path) {}

// Without a Commit() this drops the unfinished file; after one there is nothing left to drop.
ReplacementDevice::~ReplacementDevice() { Cancel(); }

bool ReplacementDevice::Begin() {
    try {
        file_ = std::make_unique<sg::FileReplacement>(path_, sg::ReplaceOptions::NamedByUser());
    } catch (const sg::StepError& e) {
        error_ = QString::fromStdString(e.what());
        return false;
    }
    return open(QIODevice::WriteOnly);
}

qint64 ReplacementDevice::writeData(const char* data, qint64 size) {
    if (!file_) return -1;
    try {
        file_->Write(std::string_view(data, static_cast<std::size_t>(size)));
    } catch (const sg::StepError& e) {
        error_ = QString::fromStdString(e.what());
        file_.reset();
        return -1;
    }
    return size;
}

bool ReplacementDevice::Commit() {
    if (isOpen()) close();
    if (!file_) {
        if (error_.isEmpty()) error_ = "nothing was written";
        return false;
    }
    try {
        file_->Commit();
    } catch (const sg::StepError& e) {
        error_ = QString::fromStdString(e.what());
        file_.reset();
        return false;
    }
    file_.reset();
    return true;
}

void ReplacementDevice::Cancel() {
    if (isOpen()) close();
    file_.reset();  // an uncommitted file is removed
}

} // namespace sg::contactsheet
