#pragma once
#include <QWidget>

#include <memory>

class QLabel;
class QTextEdit;
class clsPlanets;
struct MuhuAnalysisInput;

// The analysis page: how the best muhurtha scored, element by element, as
// a styled text that printing and the PDF export read back from rtfText.
class frmMuhuTxt : public QWidget {
    Q_OBJECT
public:
    explicit frmMuhuTxt(QWidget *parent = nullptr);
    ~frmMuhuTxt() override;

    // Builds the page from the results of the last search.
    void Load();
    // Builds the page from the given result (the engine's, in Load).
    void Load(const MuhuAnalysisInput &input);

    // The page-number label; the navigation and the output runs set it.
    void setPageNo(int number);

    QTextEdit *rtfText = nullptr;
    QLabel *lblPageNo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The engine's working chart, through which the texts were read.
    std::shared_ptr<clsPlanets> m_textChart;
};
