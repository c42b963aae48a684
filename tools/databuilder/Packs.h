#pragma once
// The seven PACK archives beside the program, made from the loose folders a build wrote.

#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

// Writes data.bin, map.bin, font.bin, texture2.bin, sound.bin, script.bin and texture.bin
// under the output's root, each holding its folder's files named relative to the folder with
// '\' separators. data.bin takes only the files directly in data/, since its subfolders have
// archives of their own or are opened by path. Files read whole are LZSS-packed where that
// makes them smaller; sounds and sheets are read piece by piece and stay as they are, and so
// does a file that already is an "LZSS" container.
void BuildPacks(Output& out);

}  // namespace databuilder
