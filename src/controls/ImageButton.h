#pragma once
// A push button drawn with pictures: the normal picture, the hover picture
// while the pointer is over it and the pressed picture while a mouse button
// is held on it. Each press and release over it raises Click once.
#include <QPixmap>
#include <QString>
#include <QWidget>

class PropertyBag;

class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    QPixmap NormalPic() const { return m_normalPic; }
    void SetNormalPic(const QPixmap &picture);
    QPixmap DownPic() const { return m_downPic; }
    void SetDownPic(const QPixmap &picture);
    QPixmap HoverPic() const { return m_hoverPic; }
    void SetHoverPic(const QPixmap &picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    // 0 no picture or none of the three, 1 pressed, 2 hover, 3 normal.
    int CurPicture() const;
    bool MouseInside() const { return m_mouseInside; }
    QString ToolTip() const { return m_toolTip; }
    void SetToolTip(const QString &text);
    void About();
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    float ScaleWidth() const;
    void SetScaleWidth(float width);
    float ScaleHeight() const;
    void SetScaleHeight(float height);
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int pointer);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const QPixmap &picture);

    // The host's saved description of the button.
    void InitProperties() {}
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // The picture on screen now.
    QPixmap ShownPicture() const { return m_shown; }

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseOut();
    void Resize();
    void MouseIn();
    // A persisted property changed; the key is the property's name.
    void PropertyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showPicture(const QPixmap &picture);
    void pointerCameIn();
    void pointerLeft();
    void applyPointer();
    QPointF toScale(const QPointF &pixels) const;
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;

    QPixmap m_normalPic;
    QPixmap m_hoverPic;
    QPixmap m_downPic;
    QPixmap m_shown;
    QPixmap m_mouseIcon;
    QString m_toolTip;
    bool m_stretch = false;
    bool m_mouseInside = false;
    // The pointer is taken as over the button: set by the first move in,
    // cleared when it leaves.
    bool m_tracking = false;
    bool m_leftPressed = false;
    // Nothing shown since the button was made or loaded: its first paint
    // brings the normal picture up.
    bool m_awaitingFirstPaint = true;
    int m_scaleMode = 3;
    float m_scaleWidth = 272;
    float m_scaleHeight = 191;
    int m_mousePointer = 0;
};
