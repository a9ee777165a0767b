/*
 * Builds the entry window's picture buttons: makePictureButton names a new button and passes that
 * name to setPictureButtonLook as its look, which loads the normal, hover and pressed pictures
 * from resource drawings named "<look>_<state>.svg" and sizes the button to the normal one.
 */
#include "entry/PictureButton.h"

#include "controls/ImageButton.h"

#include <QIcon>

namespace {
QPixmap picture(const QString &look, const char *state)
{
    // Rendered at the picture's own size from its drawing.
    const QIcon icon(QStringLiteral(":/entry/pictures/%1_%2.svg").arg(look, QLatin1String(state)));
    // An icon that lists no sizes is rendered at 150 by 40.
    return icon.pixmap(icon.availableSizes().value(0, QSize(150, 40)));
}
} // namespace

ImageButton *makePictureButton(QWidget *parent, const QString &name)
{
    auto *b = new ImageButton(parent);
    b->setObjectName(name);
    setPictureButtonLook(b, name);
    return b;
}

void setPictureButtonLook(ImageButton *button, const QString &look)
{
    const QPixmap normal = picture(look, "normal");
    button->SetNormalPic(normal);
    button->SetHoverPic(picture(look, "hover"));
    button->SetDownPic(picture(look, "pressed"));
    // Only the normal picture sets the button's size; the hover and pressed pictures are not
    // measured.
    button->setFixedSize(normal.size());
}
