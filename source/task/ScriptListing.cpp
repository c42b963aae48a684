/*
 * Hands the filtering and ordering to ListFolder, asking for ".as" names in any letter case.
 */
#include "source/task/ScriptListing.h"

#include "source/task/FolderListing.h"

std::vector<std::string> ListScriptFiles(std::string_view folder) {
    return ListFolder(folder, {.text = ".as", .anyLetterCase = true, .keep = true});
}
