/*
 * Maps each face name the reports use to an open font and its file, and makes that face resolve to
 * the font in this process. CheckFonts walks a list in order and calls InstallFont for each family
 * that the font database does not yet know, and only for the first entry that names a given file.
 * InstallFont either records a missing file in the FontCheck and shows a message, or registers the
 * file with the application font database. After any attempt, a face whose name differs from its
 * family is mapped to that family by font substitution.
 */
#include "startup/ReportFontInstaller.h"

#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace {

ReportFont font(const char *face, const char *family, const char *file)
{
    return {QString::fromLatin1(face), QString::fromLatin1(family), QString::fromLatin1(file)};
}

} // namespace

const std::vector<ReportFont> &ReportFontInstaller::Fonts()
{
    // Built once on the first call; entries that share a file (three faces use
    // Lohit-Devanagari.ttf) are tried only at the first of them.
    static const std::vector<ReportFont> fonts{
        font("Zorvik Astro", "DejaVu Sans", "DejaVuSans.ttf"),
        font("ZorvikBang", "Lohit Bengali", "Lohit-Bengali.ttf"),
        font("Zorvik Hindi Astro", "Lohit Devanagari", "Lohit-Devanagari.ttf"),
        font("Zorvik Heading", "Lohit Devanagari", "Lohit-Devanagari.ttf"),
        font("Zorvik Gujarati", "Lohit Gujarati", "Lohit-Gujarati.ttf"),
        font("Zorvik Tamil Astro", "Lohit Tamil", "Lohit-Tamil.ttf"),
        font("Zorvik Kannada Astro", "Lohit Kannada", "Lohit-Kannada.ttf"),
        font("Zorvik Marathi Astro", "Lohit Devanagari", "Lohit-Devanagari.ttf"),
        font("Zorvik Symbols A", "DejaVu Sans", "DejaVuSans.ttf"),
        font("Zorvik Symbols B", "DejaVu Sans", "DejaVuSans-Bold.ttf"),
    };
    return fonts;
}

ReportFont ReportFontInstaller::TextFont() { return font("Arial", "Liberation Sans", "LiberationSans-Regular.ttf"); }

std::vector<ReportFont> ReportFontInstaller::allFonts()
{
    std::vector<ReportFont> all = Fonts();
    // allFonts appends Arial's regular file, then its bold, italic and bold-italic files under the
    // same face and family.
    all.push_back(TextFont());
    for (const char *f : {"LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"})
        all.push_back(font("Arial", "Liberation Sans", f));
    return all;
}

bool ReportFontInstaller::IsFontInstalled(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

bool ReportFontInstaller::InstallFont(const QString &folder, const QString &file, FontCheck &check)
{
    const QString path = Folders::resolve(folder, file);
    if (!QFileInfo(path).isFile()) {
        const QString stem = QFileInfo(file).completeBaseName();
        check.failedFiles << stem;
        Messages::show(QStringLiteral("Error installing font: '") + stem + QLatin1Char('\''),
                       QStringLiteral("Font Installation Failure"), Messages::Buttons::Ok);
        // A missing file leaves allInstalled untouched; only a refused registration makes it
        // false.
        return true; // the check goes on as if nothing had been tried
    }
    if (QFontDatabase::addApplicationFont(path) < 0)
        return false;
    check.registered << file;
    return true;
}

FontCheck ReportFontInstaller::CheckFonts(const std::vector<ReportFont> &fonts, const QString &folder)
{
    const QString dir = folder.isEmpty() ? Folders::programFile(QStringLiteral("EPHE/Fonti")) : folder;
    FontCheck check;
    QStringList tried;
    for (const ReportFont &f : fonts) {
        // One face may share its font with another; a file is tried once.
        if (!IsFontInstalled(f.family) && !tried.contains(f.file)) {
            tried << f.file;
            const bool ok = InstallFont(dir, f.file, check);
            // Once a registration fails, allInstalled stays false for the rest of the list.
            if (check.allInstalled)
                check.allInstalled = ok;
            check.someMissing = true;
        }
        // The substitution is made even if registration failed.
        if (f.face.compare(f.family, Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(f.face, f.family);
    }
    return check;
}
