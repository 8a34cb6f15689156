#pragma once
// The picture editor's operations as one table: each command's code, caption, the kind of
// dialog that asks for its values (with every value's caption, range, steps and initial
// value) and the operation itself. The editor's menus, the main window's Image menu and
// `tessary-batch --image-command` all run commands from this table.
//
// The operations work on raw pixels: a QImage goes in (from the picture layer, which decodes
// every file), its pixels are handed to GraphicsMagick (which never parses a file here) or to
// the table's own code, and a QImage comes back. Sizes are checked before anything is
// allocated: no result may exceed kMaxEditPixels or a side of kMaxEditSide.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <span>
#include <vector>

namespace mc::imaging {

constexpr long long kMaxEditPixels = 100'000'000;
constexpr int kMaxEditSide = 30'000;

// How a command asks for its values.
enum class TDialogKind : unsigned char {
  None,    // runs at once
  Values,  // a value dialog: one row per value
  Color,   // the colour dialog (one value, 0xRRGGBB)
};

// What one value is.
enum class TValueKind : unsigned char {
  Number,  // a scroll bar with a number box
  Check,   // 0 or 1
  Choice,  // an index into Choices
  Color,   // 0xRRGGBB
};

// Where a value's initial value comes from.
enum class TInitial : unsigned char { Fixed, PictureWidth, PictureHeight };

struct TValueSpec {
  const char* Caption;
  TValueKind Kind = TValueKind::Number;
  int Min = 0, Max = 0, Initial = 0;
  int SmallStep = 1, LargeStep = 10;
  const char* Choices = "";  // "|"-separated, for Choice
  TInitial From = TInitial::Fixed;
};

using TValues = std::vector<int>;

struct TImageCommand {
  int Code;
  const char* Name;     // the action's object name in the editor ("ImgCmd1010")
  const char* Caption;  // the menu caption
  const char* Menu;     // the editor's submenu object name
  TDialogKind Dialog;
  std::vector<TValueSpec> Values;
  const char* Title = "";    // the dialog's title
  bool NeedsRegion = false;  // Cut
  bool ChangesSize = false;  // the result may differ in size from the input
};

// The table in menu order. Codes 1051 (resample) and 1052 (bicubic) are the editor's own
// size commands; the main window offers the others.
std::span<const TImageCommand> ImageCommands();
const TImageCommand* FindImageCommand(int code);

// The values a command starts with for a picture of the given size.
TValues InitialValues(const TImageCommand& command, QSize picture);
// Checks values against the ranges (count, range, choices); empty when they hold.
QString CheckValues(const TImageCommand& command, const TValues& values);
// The size a command's result will have for an input of `size` (checked before running).
QSize ResultSize(const TImageCommand& command, const TValues& values, QSize size);
// Empty when size is an allowed picture size, else the message.
QString CheckEditSize(QSize size);

// Sets GraphicsMagick's resource limits (memory, pixels, width, height, one thread) once.
void InitializeImaging();

struct TRunResult {
  QImage Image;
  QString Error;  // empty on success
  bool Ok() const { return Error.isEmpty(); }
};

// Runs a command on a whole picture.
TRunResult RunImageCommand(const TImageCommand& command, const QImage& image, const TValues& values);

// Runs a command through a region of the picture (in picture pixels): the region's bounding
// rectangle is cut out as the work area, the command runs on it, and the result is put back
// centred on the region's centre, through the region; pixels outside the region stay as
// they were. Cut (NeedsRegion) answers the region's bounding rectangle, with what lies
// outside the region filled white. An empty region runs on the whole picture.
TRunResult RunImageCommand(const TImageCommand& command, const QImage& image, const TValues& values,
                           const QPainterPath& region);

// The picture as raw pixels and back, in the formats the commands use (RGB888, or RGBA8888
// for pictures with alpha).
QImage NormalizedImage(const QImage& image);

}  // namespace mc::imaging
