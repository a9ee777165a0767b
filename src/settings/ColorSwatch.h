#pragma once
// A colour box of the settings editors: shows one colour (0x00BBGGRR, or a
// system colour) as its background; a click asks the colour dialog for a new
// one. The dialog can be replaced, so tests choose colours without one.
#include <QFrame>

#include <cstdint>
#include <functional>
#include <optional>

class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    std::uint32_t colour() const { return m_colour; }
    void setColour(std::uint32_t colour);

    // Asks the colour dialog, starting from the box's colour. A chosen colour
    // becomes the box's and is returned; a cancelled dialog changes nothing.
    std::optional<std::uint32_t> pick();

    // How a colour is asked for: the chosen colour, or nothing when the user
    // cancels. Null restores the colour dialog.
    using Picker = std::function<std::optional<std::uint32_t>(QWidget *owner, std::uint32_t current)>;
    static void setPicker(Picker picker);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::uint32_t m_colour = 0;
};
