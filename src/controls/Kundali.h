/*
 * Declares the chart widget, a thin shell over a KundaliModel that holds every chart property. The
 * getters read the model directly, while the setters repaint and, where the chart is laid out
 * again, refresh the model's pixel size first. Input comes out as signals carrying the control's
 * button, modifier and key codes.
 */
#pragma once
#include "controls/KundaliModel.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QWidget>

class PageCanvas;
class PropertyBag;

// The chart control: twelve cells with the short names of the bodies in
// them, in the North (0), East (1) or South (2) Indian style. Mouse
// positions are reported in the chart's 1000 x 1000 logical space.
class Kundali : public QWidget {
    Q_OBJECT
public:
    explicit Kundali(QWidget *parent = nullptr);

    // Persistence of the design-time properties.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    std::uint32_t BackColor() const { return m_model.BackColor(); }
    void setBackColor(std::uint32_t colour);
    std::uint32_t ForeColor() const { return m_model.ForeColor(); }
    void setForeColor(std::uint32_t colour);
    bool Enabled() const { return isEnabled(); }
    // Changes the widget and the model's Enabled property together.
    void setEnabledState(bool enabled);
    // Paints at once rather than queuing a paint.
    void Refresh() { repaint(); }
    KundaliModel::FontRef HouseFont() const { return m_model.HouseFont(); }
    void setHouseFont(const KundaliModel::FontRef &font);
    KundaliModel::FontRef PlanetFont() const { return m_model.PlanetFont(); }
    void setPlanetFont(const KundaliModel::FontRef &font);
    void Clear();
    // Returns whether the model placed the text; the widget repaints either way.
    bool PlanetPlace(int sign, const QString &text);
    std::uint32_t LineColor() const { return m_model.LineColor(); }
    void setLineColor(std::uint32_t colour);
    // Maps any value into 0 to 12: values in that range are kept, others wrap by 12, and
    // infinities or NaN give 0.
    static double Expunger12(double value);
    int LineWidth() const { return m_model.LineWidth(); }
    void setLineWidth(int width);
    int BorderWidth() const { return m_model.BorderWidth(); }
    void setBorderWidth(int width);
    QImage CentrePic() const { return m_model.CentrePic(); }
    void setCentrePic(const QImage &picture);
    int HouseNumber() const { return m_model.HouseNumber(); }
    void setHouseNumber(int sign);
    std::uint32_t TextColor() const { return m_model.TextColor(); }
    void setTextColor(std::uint32_t colour);
    int ChartStyle() const { return m_model.ChartStyle(); }
    void setChartStyle(int style);
    std::uint32_t BorderColor() const { return m_model.BorderColor(); }
    void setBorderColor(std::uint32_t colour);
    std::uint32_t NumberColor() const { return m_model.NumberColor(); }
    void setNumberColor(std::uint32_t colour);
    // winId gives the native window handle, creating a native window for the widget if it has
    // none.
    WId hWnd() const { return winId(); }
    void MakeHouseInvisible();
    QString HouseText(int house) const { return m_model.HouseText(house); }
    int LagnaNo() const { return m_model.LagnaNo(); }
    // Fills the North-style overlay or has the model place texts, then repaints at once.
    void DrawKundli();
    // Page output; X and Y are the chart's top-left corner in the canvas's units.
    void PrintKundli(double x, double y, PageCanvas &printer);
    void PrintKundaliNonApi(double x, double y, PageCanvas &printer);
    void DrawPDFKundli(double x, double y, PageCanvas &pdf);

    // Read-only access for code that draws or prints from the same state.
    const KundaliModel &model() const { return m_model; }

signals:
    void PropertyChanged(const QString &key);
    void Click();
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool overElement(const QPointF &logical) const;
    void relayout();
    void changed();
    void paintLabel(QPainter &painter, const KundaliLabel &label);
    void paintOverlay(QPainter &painter);

    KundaliModel m_model;
    // Texts of houses 1 to 3 painted by DrawKundli until the next layout.
    QList<QPair<QRect, QString>> m_overlay;
    // Set by any press, cleared by a release or a double click; a release raises Click only while
    // it is set.
    bool m_pressed = false;
    // Size of the last layout; a resize event reporting this same size is ignored.
    QSize m_laidOutSize;
};
