#pragma once
// "90 CW" and "270 CW" on every selected image (tag 1031 or 1032), through the picture
// editor without its window (app/ui/MainWindowImage.cpp): a JPEG stays a JPEG at its full
// resolution, a metafile becomes a JPEG after the question, a GIF is left as it is. The
// editor's files go to the designer's temporary folder. Answers whether a picture turned.
class TmcDesigner;

namespace mc {

bool TurnSelectedPictures(TmcDesigner& designer, int tag);

}  // namespace mc
