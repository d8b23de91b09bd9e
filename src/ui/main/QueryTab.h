#pragma once
// Tab "Query" of SSTab1 (QueryTab.ui): the query folder and name, the date
// block and the four coordinate boxes standing like a compass.
#include <QWidget>
#include <memory>

#include "query/QueryForm.h"

class QLineEdit;

namespace sg::ui {
namespace Ui {
class QueryTab;
}

class QueryTab : public QWidget {
    Q_OBJECT
public:
    explicit QueryTab(QWidget* parent = nullptr);
    ~QueryTab() override;

    // The text box of `box` on this tab (the query's folder, name, dates and
    // coordinates); nullptr for the working folder, which is on "Go on".
    QLineEdit* Box(sg::query::QueryBox box) const;

signals:
    void browseQueryClicked();
    void queryClicked();
    void loadQueryClicked();

private:
    std::unique_ptr<Ui::QueryTab> ui_;
};

} // namespace sg::ui
