/*
 * Runs one picture-editor command headless from the batch command line. Run parses the arguments,
 * checks OUT's extension and the input file, then hands the bytes to RunImageCommandOnBytes. That
 * function loads them as a picture, checks values and region, applies the command and encodes the
 * result. Failures are printed with a prefix and become exit codes: 2 for refused arguments, 1 for
 * pictures or files that cannot be read or written. The output goes through QSaveFile, so a run
 * that fails leaves an existing OUT unchanged.
 */
#include "image/edit/ImageBatch.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

#include "base/BatchCommands.h"
#include "image/MCPicture.h"
#include "image/edit/ImageCommands.h"
#include "image/edit/ImageEditing.h"

namespace mc::imaging {

namespace {

const char* const kUsage = "--image-command CODE IN OUT [--value V ...] [--region X,Y,W,H]";

// Only the suffix decides, without regard to case. Suffixes such as .gif or .ico, or no suffix at
// all, give an empty format, which Run refuses.
QString FormatOfFile(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("png")) return QStringLiteral("PNG");
  if (ext == QLatin1String("bmp")) return QStringLiteral("BMP");
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("JPG");
  return {};
}

int Fail(int rc, const QString& message) {
  QTextStream(stderr) << "tessary-batch: " << message << Qt::endl;
  return rc;
}

int Run(const QStringList& a) {
  // a[0] is the --image-command switch itself, so CODE, IN and OUT make at least four entries.
  if (a.size() < 4) return Fail(2, QStringLiteral("usage: tessary-batch %1").arg(QLatin1String(kUsage)));
  bool ok = false;
  const int code = a[1].toInt(&ok);
  if (!ok || !FindImageCommand(code)) return Fail(2, QStringLiteral("There is no picture command %1.").arg(a[1]));
  const QString in = a[2], out = a[3];
  std::optional<std::vector<int>> values;
  std::optional<QRect> region;
  // --value may repeat, and its values are collected in order. A --value or --region with nothing
  // after it falls through to the unknown-argument error.
  for (int i = 4; i < a.size(); ++i) {
    if (a[i] == QLatin1String("--value") && i + 1 < a.size()) {
      const int v = a[++i].toInt(&ok);
      if (!ok) return Fail(2, QStringLiteral("The value %1 is not a whole number.").arg(a[i]));
      // values stays nullopt unless at least one --value is given; nullopt is what later selects
      // the dialog's initial values.
      if (!values) values.emplace();
      values->push_back(v);
    } else if (a[i] == QLatin1String("--region") && i + 1 < a.size()) {
      region = ParseRegion(a[++i]);
      if (!region) return Fail(2, QStringLiteral("The region %1 is not X,Y,W,H with a width and height.").arg(a[i]));
    } else {
      return Fail(2, QStringLiteral("Unknown argument %1; usage: tessary-batch %2").arg(a[i], QLatin1String(kUsage)));
    }
  }
  // OUT's format is checked before IN is opened, so a bad output name costs no read.
  const QString format = FormatOfFile(out);
  if (format.isEmpty()) return Fail(2, QStringLiteral("%1: the output must end in .png, .bmp or .jpg.").arg(out));
  QFile file(in);
  if (!file.open(QIODevice::ReadOnly)) return Fail(1, QStringLiteral("The file %1 cannot be read.").arg(in));
  // No picture the picture layer takes comes near this size.
  if (file.size() > (256LL << 20)) return Fail(1, QStringLiteral("The file %1 is too large for a picture.").arg(in));
  const QByteArray bytes = file.readAll();
  QByteArray result;
  QString error;
  // rc, 1 or 2, becomes the process's exit code through Fail.
  const int rc = RunImageCommandOnBytes(bytes, code, values, region, format, result, error);
  if (rc != 0) return Fail(rc, in + QStringLiteral(": ") + error);
  QSaveFile target(out);
  if (!target.open(QIODevice::WriteOnly) || target.write(result) != result.size() || !target.commit())
    return Fail(1, QStringLiteral("The file %1 cannot be written.").arg(out));
  return 0;
}

}  // namespace

// The order is: load, decode, check values, check region, run the command, encode. Each refusal
// returns before the next step.
int RunImageCommandOnBytes(const QByteArray& picture, int code, const std::optional<std::vector<int>>& values,
                           const std::optional<QRect>& region, const QString& outFormat, QByteArray& out,
                           QString& error) {
  const TImageCommand* command = FindImageCommand(code);
  if (!command) {
    error = QStringLiteral("There is no picture command %1.").arg(code);
    return 2;
  }
  const TMCPicture::TLoad load = TMCPicture::FromData(picture);
  if (!load.Ok()) {
    error = load.Error;
    return 1;
  }
  const QImage image = EditableImage(load.Picture);
  if (image.isNull()) {
    error = QStringLiteral("The picture cannot be decoded.");
    return 1;
  }
  // Initial values follow the picture, so Size on a 640 x 480 picture starts at width 640 and
  // height 480.
  const TValues v = values ? *values : InitialValues(*command, image.size());
  if (QString e = CheckValues(*command, v); !e.isEmpty()) {
    error = e;
    return 2;
  }
  QPainterPath path;
  if (region) {
    // The region must lie wholly inside the picture: 0,0,641,480 on a 640 x 480 picture is
    // refused.
    if (!QRect(QPoint(0, 0), image.size()).contains(*region)) {
      error = QStringLiteral("The region lies outside the picture of %1 x %2 pixels.")
                  .arg(image.width())
                  .arg(image.height());
      return 2;
    }
    path.addRect(*region);
  } else if (command->NeedsRegion) {
    error = QStringLiteral("%1 needs a region (--region X,Y,W,H).").arg(QString::fromUtf8(command->Caption));
    return 2;
  }
  const TRunResult r = RunImageCommand(*command, image, v, path);
  if (!r.Ok()) {
    error = r.Error;
    return 2;
  }
  out = EncodeImage(r.Image, outFormat);
  if (out.isEmpty()) {
    error = QStringLiteral("The result cannot be written as %1.").arg(outFormat);
    return 1;
  }
  return 0;
}

void RegisterImageBatchCommands() {
  InitializeImaging();  // the resource limits hold from the start
  // The handler answers -1 for arguments that do not begin with --image-command, and otherwise
  // returns Run's exit code.
  RegisterBatchCommand(QStringLiteral("--image-command"), QLatin1String(kUsage), [](const QStringList& a) {
    if (a.isEmpty() || a[0] != QLatin1String("--image-command")) return -1;
    return Run(a);
  });
}

}  // namespace mc::imaging
