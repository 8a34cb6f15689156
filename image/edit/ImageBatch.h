#pragma once
// `tessary-batch --image-command CODE IN OUT [--value V ...] [--region X,Y,W,H]`: one command
// of the picture editor run headless on a picture file. The output kind follows OUT's
// extension (.png, .bmp, .jpg/.jpeg). Without --value the command takes its dialog's initial
// values.
#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <optional>
#include <vector>

namespace mc::imaging {

// The picture bytes through one command into the bytes of a file of outFormat ("PNG", "BMP",
// "JPG"). Answers 0, or 2 for arguments that are refused (code, values, region, size) and 1
// for a picture that cannot be read or written, with error set.
int RunImageCommandOnBytes(const QByteArray& picture, int code, const std::optional<std::vector<int>>& values,
                           const std::optional<QRect>& region, const QString& outFormat, QByteArray& out,
                           QString& error);

void RegisterImageBatchCommands();

}  // namespace mc::imaging
