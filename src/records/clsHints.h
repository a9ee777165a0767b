#pragma once
#include <QString>

class QObject;

// Writes the entry window's help texts into its hint label.
class clsHints {
public:
    virtual ~clsHints() = default;
    // Sets the caption (the "text" property) of `target` to numbered text
    // index + 100; nothing happens without a target.
    virtual void PostHints(int index, QObject *target);
};
