#pragma once
// The report fonts: the face names the reports ask for, and the open font
// that serves each one. A face whose font is missing is registered for this
// program from the EPHE/Fonti folder; nothing is written anywhere.
#include <QString>
#include <QStringList>

#include <vector>

struct ReportFont {
    QString face;   // the name the reports use ("Zorvik Astro")
    QString family; // the open font that serves it ("DejaVu Sans")
    QString file;   // its file in EPHE/Fonti
};

struct FontCheck {
    bool allInstalled = true;  // false once a registration was refused
    bool someMissing = false;  // a font had to be registered, or could not be
    QStringList failedFiles;   // files that were missing (their stems)
    QStringList registered;    // files registered by this check
};

class ReportFontInstaller {
public:
    // The ten report faces, in the order they are checked.
    static const std::vector<ReportFont> &Fonts();
    // Arial, every report's text font, is served by its metric twin.
    static ReportFont TextFont();

    // Checks each font in order, registers the missing ones from `folder`
    // (default: the program's EPHE/Fonti) and makes every face name resolve
    // to its font. A missing file is reported through Messages with the
    // title "Font Installation Failure".
    static FontCheck CheckFonts(const std::vector<ReportFont> &fonts, const QString &folder = QString());
    static FontCheck CheckFonts() { return CheckFonts(allFonts()); }

    static bool IsFontInstalled(const QString &family);

private:
    static std::vector<ReportFont> allFonts();
    static bool InstallFont(const QString &folder, const QString &file, FontCheck &check);
};
