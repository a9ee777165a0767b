#pragma once
#include <QWidget>

// The cover page: the best muhurtha of the last search, its panchanga and
// chart, on a printable page.
class frmMuhuCover : public QWidget {
    Q_OBJECT
public:
    explicit frmMuhuCover(QWidget *parent = nullptr);

    // Builds the page from the results of the last search.
    void Load();

    // The page-number label; the navigation and the output runs set it.
    void setPageNo(int number);
};
