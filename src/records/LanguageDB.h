#pragma once

// Opens the text database of the chosen report language
// (EPHE/<LangDir>/<LangDir>.Dat, read-only) into Globals::TextDB. When the
// file is missing it says so and leaves TextDB as it was.
void OpenLanguageDB();
