#pragma once
#include <QWidget>

// The analysis page: how the best muhurtha scored, element by element.
class frmMuhuTxt : public QWidget {
    Q_OBJECT
public:
    explicit frmMuhuTxt(QWidget *parent = nullptr);

    // Builds the page from the results of the last search.
    void Load();

    // The page-number label; the navigation and the output runs set it.
    void setPageNo(int number);
};
