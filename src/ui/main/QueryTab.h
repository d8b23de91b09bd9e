#pragma once
// Tab "Query" of SSTab1: the query folder and name, the date block and the
// four coordinate boxes standing like a compass.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sg::ui {
class SelectAllLineEdit;

class QueryTab : public QWidget {
public:
    explicit QueryTab(QWidget* parent = nullptr);

    QLineEdit* txtQueryFolder;
    QPushButton* cmdBrowseQuery;
    QPushButton* cmdQuery;
    QLineEdit* txtQueryName;
    QPushButton* cmdLoadQuery;
    QLabel* lblYearStart;
    QLabel* lblMonthStart;
    QLabel* lblDayStart;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* txtYearStart;
    QLineEdit* txtMonthStart;
    QLineEdit* txtDayStart;
    QLineEdit* txtYearStop;
    QLineEdit* txtMonthStop;
    QLineEdit* txtDayStop;
    SelectAllLineEdit* txtNLat;
    SelectAllLineEdit* txtELon;
    SelectAllLineEdit* txtWLon;
    SelectAllLineEdit* txtSLat;
};

} // namespace sg::ui
