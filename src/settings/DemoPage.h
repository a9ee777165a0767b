#pragma once
// The page designer's small demo page: each of the fifteen page colours on
// the part of a report page that uses it (texts, logo shapes, table, lines).
#include "records/StyleTypes.h"

#include <QWidget>

class QLabel;

class DemoPage : public QWidget {
    Q_OBJECT
public:
    explicit DemoPage(QWidget *parent = nullptr);

    void setColors(const PageColors &colors);
    const PageColors &colors() const { return m_colors; }

    QLabel *lblPersonName = nullptr;
    QLabel *lblTopLogo = nullptr;
    QLabel *lblFrontLogo = nullptr;
    QLabel *lblHeading = nullptr;
    QLabel *lblSubhead[2] = {}; // 0 the sub-heading, 1 the table header's text
    QLabel *lblNormText = nullptr;
    QLabel *lblCompName = nullptr;
    QLabel *lblCompAddress = nullptr;

    // The shapes, in the page's own coordinates.
    static QRect topLogoShape();
    static QRect frontLogoShape();
    static QRect tableShape();
    static QRect tableHeadShape();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PageColors m_colors;
};
