/*
 * Builds the About dialog: a bold title, a version line built from the VELANTOR_VERSION macro, a
 * read-only block describing the program and its licences, and an OK button that accepts.
 * VersionText writes the revision straight after the minor number, with no dot between them.
 */
#include "startup/frmAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace {

const char *kInformation = R"(
<h3>Velantor</h3>
<p>Velantor finds muhurthas: the moments that the classical rules of Indian
electional astrology hold auspicious for beginning an undertaking, such as a
marriage, the entry into a new house, a journey or the start of a business.</p>
<p>For every moment it samples, Velantor computes a sidereal chart and the
panchanga (weekday, tithi, nakshatra, yoga and karana), weighs them against
the rules of the chosen activity, and reports the best moment with its score,
its chart and the reasons for and against it.</p>
<p>Planetary positions come from the Swiss Ephemeris (AGPL). Place data are
from GeoNames (geonames.org), used under the Creative Commons Attribution 4.0
licence.</p>
<p>Velantor is free software under the GNU Affero General Public License,
version 3 or later.</p>
)";

} // namespace

QString frmAbout::VersionText(int major, int minor, int revision)
{
    // The revision is written with no separator, so 1.10 revision 2 gives "1.102".
    return QStringLiteral("%1.%2%3").arg(major).arg(minor).arg(revision);
}

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Velantor"));
    // QVersionNumber gives 0 for any part the string lacks. So "1.8" yields micro 0, and the label
    // reads "Version 1.80".
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(VELANTOR_VERSION));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Velantor"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #5e1a0e;"));
    lblVerNo = new QLabel(QStringLiteral("Version ") + VersionText(v.majorVersion(), v.minorVersion(), v.microVersion()), this);
    lblVerNo->setObjectName(QStringLiteral("lblVerNo"));
    rtf = new QTextBrowser(this);
    rtf->setObjectName(QStringLiteral("rtf"));
    rtf->setHtml(QString::fromUtf8(kInformation));
    // Links in the text are not handed to the desktop browser.
    rtf->setOpenExternalLinks(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    layout->addWidget(title);
    layout->addWidget(lblVerNo);
    // Stretch 1 gives the text block all spare height when the dialog is resized; the title and
    // version lines keep their natural height.
    layout->addWidget(rtf, 1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // OK closes the dialog with Accepted. Esc goes through QDialog's own reject.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 360);
    // QDialog already closes on Esc.
}
