#pragma once
#include "report/PageModel.h"

#include <QWidget>

#include <memory>

class Kundali;
class clsPlanets;

// The cover page: the best muhurtha of the last search, its panchanga and
// chart, the persons' data and the owner's line, on one page of fixed
// layout. The page model holds every label, line and shape as the printer
// and the PDF export walk them; the chart is the control kunMuhu.
class frmMuhuCover : public QWidget {
    Q_OBJECT
public:
    explicit frmMuhuCover(QWidget *parent = nullptr);
    ~frmMuhuCover() override;

    // Builds the page from the results of the last search.
    void Load();

    // The page-number label; the navigation and the output runs set it.
    void setPageNo(int number);

    const PageModel &page() const { return m_page; }
    // The text of a label of the page ("" for an unknown name).
    QString labelText(const QString &name) const;

    Kundali *kunMuhu = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowSecondPerson();
    void FillCoverValues();
    void FillSearchDetails();
    void FillNames();
    void FillPerson(clsPlanets *chart, const QString &person);
    void FillBestMuhurtha();
    void FillHeldBackNote();
    void FillOwnerLine();
    void SetCoverStyles();
    void SetCoverCaptions();
    void SetPersonCaptions(const QString &person);
    void DrawCoverChart();

    void setText(const QString &name, const QString &text);
    bool isMarriage() const;
    clsPlanets *firstPerson() const;

    PageModel m_page;
    std::shared_ptr<clsPlanets> WorkChart;
    std::shared_ptr<clsPlanets> BestChart;
    // What holds the best moment back, as the analysis names it; empty
    // when nothing does.
    QStringList m_heldBack;
};
