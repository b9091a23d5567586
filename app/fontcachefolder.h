// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// fontconfig writes the cache of a font folder whose cache is missing or out of date; where it
// finds no writable cache folder, as for a user without a home (cron's nobody, HOME=/nonexistent),
// it says so on standard error, and it does on every run. A picture run of such a user gets a
// cache folder of its own for the process, removed as soon as fontconfig has listed the fonts.

#include <QTemporaryDir>

#include <memory>

class FontCacheFolder {
public:
    // Sets XDG_CACHE_HOME to a private folder when fontconfig cannot write into the user's own
    // cache folder. Before the platform starts, as fontconfig reads it when it loads its settings.
    FontCacheFolder();
    ~FontCacheFolder();

    // Removes the private folder now: once fontconfig has listed the fonts, and on a way out that
    // skips the destructor.
    void remove();

    FontCacheFolder(const FontCacheFolder&) = delete;
    FontCacheFolder& operator=(const FontCacheFolder&) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_private;
};
