#pragma once
// "Kundli Designer": the chart style, the five chart colours and the two pen
// widths of the report charts, shown at once on a demo chart. Save stores
// them (Kundstyle, section KUNCOLOR of GENDAT.INI) and makes them current;
// Close and Esc leave everything as stored.
#include <QDialog>

class ColorSwatch;
class Kundali;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class frmKunEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmKunEdit(QWidget *parent = nullptr);

    QRadioButton *optNorthKun = nullptr;
    QRadioButton *optSouthKun = nullptr;
    QRadioButton *optEastKun = nullptr;
    ColorSwatch *picBackColor = nullptr;
    ColorSwatch *picLineColor = nullptr;
    ColorSwatch *picTxtColor = nullptr;
    ColorSwatch *picBorderColor = nullptr;
    ColorSwatch *picNumberColor = nullptr;
    QLineEdit *txtLineWidth = nullptr;
    QLineEdit *txtBorderWidth = nullptr;
    // The arrows: UpDown1 for the border width, UpDown2 for the line width.
    QToolButton *UpDown1Up = nullptr;
    QToolButton *UpDown1Down = nullptr;
    QToolButton *UpDown2Up = nullptr;
    QToolButton *UpDown2Down = nullptr;
    Kundali *kunDemo = nullptr;
    QPushButton *cmdSaveAyanKundStyle = nullptr;
    QPushButton *Command1 = nullptr;

    void cmdSaveAyanKundStyle_Click();

    // Opens the window modeless over `owner`, or brings the open one forward.
    static void ShowModeless(QWidget *owner);

private:
    void buildWindow();
    void Form_Load();
    void colourClicked(ColorSwatch *box);
    void showColours();
    static void step(QLineEdit *box, int by);
};
