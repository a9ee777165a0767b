#pragma once
#include <QString>

class ImageButton;
class QWidget;

// A picture button of the entry window, named after its control; its
// pictures are the normal, hover and pressed looks of `look` (by default
// the button's own name).
ImageButton *makePictureButton(QWidget *parent, const QString &name);
void setPictureButtonLook(ImageButton *button, const QString &look);
