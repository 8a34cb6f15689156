// Design file reading and writing.
#include "designer/MCDesigner.h"

bool TmcDesigner::SaveToFile(const QString&) { return false; }

bool TmcDesigner::LoadFromFile(const QString&) { return false; }
