/*
 * Opens a zip archive read-only with libzip's consistency check and returns each entry's name,
 * decoded as UTF-8, with its bytes, in index order. When ok is given, it ends false if the archive
 * won't open or if any entry can't be stat'ed or read in full. Entries that fail the stat are left
 * out.
 */
#pragma once
// Reads a zip archive back with libzip: each entry's name and bytes.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

inline QList<QPair<QString, QByteArray>> readZip(const QString &path, bool *ok = nullptr)
{
    QList<QPair<QString, QByteArray>> entries;
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (ok)
        *ok = archive != nullptr;
    if (!archive)
        return entries;
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) {
            if (ok)
                *ok = false;
            continue;
        }
        // Sized from the stat, so an entry that can't be opened, or that reads short, is still
        // appended, zero-filled past the bytes read.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        const zip_int64_t got = f ? zip_fread(f, data.data(), st.size) : -1;
        if (f)
            zip_fclose(f);
        if (got != zip_int64_t(st.size) && ok)
            *ok = false;
        entries.append({QString::fromUtf8(st.name), data});
    }
    zip_close(archive);
    return entries;
}
