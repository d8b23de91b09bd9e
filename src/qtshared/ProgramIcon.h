#pragma once
// The program's picture (a globe over a ground strip with a download arrow),
// painted so that no image plugin is needed.
#include <QIcon>
#include <QPixmap>

namespace sg::qtshared {

QPixmap ProgramPicture(int size);
QIcon ProgramIcon();

} // namespace sg::qtshared
