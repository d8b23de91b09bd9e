#include "ui/main/QueryTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "ui/widgets/SelectAllLineEdit.h"
#include "ui/main/WidgetMaking.h"

namespace sg::ui {
namespace {

QLabel* RedLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                 Qt::Alignment alignment) {
    QLabel* label = MakeLabel(parent, name, text, place);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

QLineEdit* DateBox(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    QLineEdit* box = MakeLineEdit(parent, name, text, place);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

SelectAllLineEdit* CoordinateBox(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* box = new SelectAllLineEdit(text, parent);
    Place(box, name, place);
    return box;
}

} // namespace

QueryTab::QueryTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabQuery");

    txtQueryFolder = MakeLineEdit(this, "txtQueryFolder", "Dir where to place file", {6, 6, 208, 21});
    cmdBrowseQuery = MakeButton(this, "cmdBrowseQuery", "...", {218, 6, 26, 21});
    cmdQuery = MakeButton(this, "cmdQuery", "Create query", {254, 5, 88, 23});
    txtQueryName = MakeLineEdit(this, "txtQueryName", "Query Name", {6, 31, 238, 21});
    cmdLoadQuery = MakeButton(this, "cmdLoadQuery", "Load query", {254, 30, 88, 23});

    const Qt::Alignment centre = Qt::AlignCenter;
    lblYearStart = RedLabel(this, "lblYearStart", "Year", {62, 58, 38, 16}, centre);
    lblMonthStart = RedLabel(this, "lblMonthStart", "Month", {102, 58, 34, 16}, centre);
    lblDayStart = RedLabel(this, "lblDayStart", "Day", {138, 58, 32, 16}, centre);
    Label6 = RedLabel(this, "Label6", "Start Date", {4, 76, 57, 21}, Qt::AlignLeft | Qt::AlignVCenter);
    Label7 = RedLabel(this, "Label7", "Stop Date", {4, 100, 57, 21}, Qt::AlignLeft | Qt::AlignVCenter);
    txtYearStart = DateBox(this, "txtYearStart", "1999", {62, 76, 38, 21});
    txtMonthStart = DateBox(this, "txtMonthStart", "0", {102, 76, 34, 21});
    txtDayStart = DateBox(this, "txtDayStart", "0", {138, 76, 32, 21});
    txtYearStop = DateBox(this, "txtYearStop", "2000", {62, 100, 38, 21});
    txtMonthStop = DateBox(this, "txtMonthStop", "0", {102, 100, 34, 21});
    txtDayStop = DateBox(this, "txtDayStop", "0", {138, 100, 32, 21});

    // North on top, east at the left and west at the right of the middle row, south below.
    txtNLat = CoordinateBox(this, "txtNLat", "North Latitude", {217, 58, 86, 21});
    txtELon = CoordinateBox(this, "txtELon", "East Longitude", {174, 81, 85, 21});
    txtWLon = CoordinateBox(this, "txtWLon", "West Longitude", {261, 81, 85, 21});
    txtSLat = CoordinateBox(this, "txtSLat", "South Latitude", {217, 104, 86, 21});
}

} // namespace sg::ui
