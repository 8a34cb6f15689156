// The main window's Image and Help menus: saving the selected picture to a file of its own
// kind and turning pictures; the help pages, the support and home pages in the desktop's
// browser, and the about window.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include "base/Messages.h"
#include "base/Settings.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "designer/MCDesigner.h"
#include "objects/MCImage.h"

namespace mc {

namespace {

// The default suffix and the filter of the picture save dialog for a picture's kind.
struct TPictureSaveKind {
  // Default suffix for the save dialog; it is lowercased before use, so "JPG" becomes "jpg".
  const char* Suffix;
  // Caption and pattern pairs separated by '|', which DialogFilter turns into a Qt filter.
  const char* Filter;
};

// Picks the save suffix and filter from the picture's kind; any kind other than JPEG, GIF, icon or
// metafile gets the bitmap pair.
TPictureSaveKind PictureSaveKind(const TMCPicture& picture) {
  switch (picture.Kind()) {
    case pkJPEG: return {"JPG", "JPEG Image File (*.jpg)|*.jpg|"};
    case pkGIF: return {"GIF", "CompuServe GIF Image (*.gif)|*.gif|"};
    case pkIcon: return {"ICO", "Icons (*.ico)|*.ico|"};
    case pkMetafile: return {"WMF", "Metafiles (*.wmf)|*.wmf"};
    default: return {"BMP", "Bitmaps (*.bmp)|*.bmp|"};
  }
}

// "caption|patterns|..." as a Qt file dialog filter.
QString DialogFilter(const QString& filter) {
  // Example: "JPEG Image File (*.jpg)|*.jpg|" splits into the caption and "*.jpg", because the
  // empty tail is skipped. The metafile filter has no trailing '|' and gives the same two parts.
  const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList out;
  // Walks the caption and pattern pairs and keeps only each caption, since Qt reads the patterns
  // from its parentheses; a caption left at the end without a pattern is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  // More than one caption would be joined with ";;", Qt's filter separator.
  return out.join(QStringLiteral(";;"));
}

// Used when the settings hold no "HomePage" value.
const char* const kHomePage = "https://www.kalbrix.com/";
// Used when the settings hold no "SupportPage" value.
const char* const kSupportPage = "https://www.kalbrix.com/support/";

}  // namespace

// Builds the Image menu and adds its picture entries to the object menu, so popupObject_ must
// already exist.
void TfmMain::CreateImageCommands() {
  QMenu* image = menuBar()->addMenu(QStringLiteral("Image(&M)"));
  image->setObjectName(QStringLiteral("mnImage"));
  QAction* modify = MakeCommand(this, "ImageModifyCmd");
  QAction* save = MakeCommand(this, "ImageSaveCmd");
  connect(save, &QAction::triggered, this, &TfmMain::SavePictureToFile);
  image->addAction(modify);
  image->addSeparator();
  // The processing entries, each with its operation's tag, in submenus of their kind.
  struct TSubmenu {
    const char* Name;
    const char* Caption;
    const char* Parent;
  };
  static const TSubmenu kSubmenus[] = {
      {"mnImageFlip", "Flip", "mnImage"},          {"mnImageRotate", "Rotate", "mnImage"},
      {"mnImageEffect", "Effect", "mnImage"},      {"mnImageFilter", "Filter", "mnImage"},
      {"mnImageColor", "Color", "mnImage"},        {"mnImageHalftone", "Halftone", "mnImageColor"},
      {"mnImageHistogram", "Histogram", "mnImageColor"}, {"mnImageIntensity", "Intensity", "mnImageColor"},
  };
  // Menus keyed by object name. Each table entry's Parent must be mnImage or a name inserted
  // earlier in the table, as the colour submenus are.
  QHash<QString, QMenu*> menus{{QStringLiteral("mnImage"), image}};
  for (const TSubmenu& sub : kSubmenus) {
    QMenu* menu = menus.value(QLatin1String(sub.Parent))->addMenu(QLatin1String(sub.Caption));
    menu->setObjectName(QLatin1String(sub.Name));
    menus.insert(QLatin1String(sub.Name), menu);
  }
  // The turn commands are looked up by object name among the window's children, so they must exist
  // before this runs; the Design menu shares them.
  menus.value(QStringLiteral("mnImageRotate"))->addAction(findChild<QAction*>(QStringLiteral("RotateCWCmd")));
  menus.value(QStringLiteral("mnImageRotate"))->addAction(findChild<QAction*>(QStringLiteral("RotateCCWCmd")));
  // Each row whose name starts with "ImageCmd" goes into the submenu named by its first place; a
  // row with no place, or with a place not in the table, lands in the Image menu itself.
  for (const TCommandRow& row : CommandRows()) {
    if (!QByteArray(row.Name).startsWith("ImageCmd")) continue;
    QAction* a = MakeCommand(this, row.Name);
    menus.value(CommandPlaces(row).value(0), image)->addAction(a);
  }
  image->addSeparator();
  image->addAction(save);
  // Must follow the loop above, because it finds the processing entries by object name in order to
  // connect them to the editor.
  ConnectPictureEditor();
  // Pictures that are GIF pictures cannot be edited.
  connect(image, &QMenu::aboutToShow, this, [this, modify] {
    // The tip is chosen again each time the menu opens; only a single selected image whose picture
    // is GIF gets the refusal text.
    const auto& selection = designer_->Selection();
    const auto* picture = selection.size() == 1 ? dynamic_cast<const TMCImage*>(selection.front().Object) : nullptr;
    modify->setStatusTip(picture && picture->Picture().Kind() == pkGIF
                             ? QStringLiteral("It does not support GIF image editing for license issues.")
                             : QStringLiteral("Opens the picture editor"));
  });

  // The object menu's picture entries, shown for a single image or clip art.
  imageModifyItem_ = MenuAlias(this, modify, "pmImageModify");
  imageSaveItem_ = MenuAlias(this, save, "pmImageSave");
  // The picture entries go before the object menu's third entry; with fewer than three entries
  // value() gives null, and Qt then appends them.
  QAction* before = popupObject_->actions().value(2);
  popupObject_->insertAction(before, imageModifyItem_);
  popupObject_->insertAction(before, imageSaveItem_);

  // Returns the chosen path, or an empty string on cancel; because it is a member, it can be
  // replaced so the command runs without a dialog.
  ChoosePictureSaveFile = [this](const QString& suffix, const QString& filter) {
    QFileDialog dialog(this, QStringLiteral("Save"), QString(), DialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix.toLower());
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the command asks itself
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
}

// Writes the picture's stored bytes unchanged, so the file keeps the picture's own format; nothing
// happens unless exactly one image with a picture is selected.
void TfmMain::SavePictureToFile() {
  const auto& selection = designer_->Selection();
  const auto* image = selection.size() == 1 ? dynamic_cast<const TMCImage*>(selection.front().Object) : nullptr;
  if (!image || image->Picture().IsNull() || !ChoosePictureSaveFile) return;
  const TPictureSaveKind kind = PictureSaveKind(image->Picture());
  const QString name = ChoosePictureSaveFile(QLatin1String(kind.Suffix), QLatin1String(kind.Filter));
  if (name.isEmpty()) return;
  // An existing file is overwritten only after the user agrees; declining leaves it untouched.
  if (QFileInfo::exists(name) &&
      !Messages().Question(QStringLiteral("There already exists ") + name + QStringLiteral(" file.") +
                           QStringLiteral("Do you want to change the existion file to this?")))
    return;
  QFile file(name);
  // Reports failure when the file cannot be opened or when fewer bytes are written than the
  // picture holds.
  if (!file.open(QIODevice::WriteOnly) || file.write(image->Picture().Data()) != image->Picture().Data().size())
    Messages().Error(QStringLiteral("The file %1 cannot be written.").arg(name));
}

void TfmMain::CreateHelpCommands() {
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnHelp"));
  // The help pages are HTML pages in the program's help folder, shown by the desktop's browser.
  auto page = [this](const QString& file) {
    return QUrl::fromLocalFile(QDir(HelpFolder).filePath(file));
  };
  // A replaceable member; by default the desktop's handler for the URL's scheme opens it.
  OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  const auto open = [this](const QUrl& url) {
    // An error is shown only when OpenUrl is set and reports failure; with no OpenUrl nothing
    // happens.
    if (OpenUrl && !OpenUrl(url)) Messages().Error(QStringLiteral("It can not open ") + url.toDisplayString() + QLatin1Char('.'));
  };
  QAction* contents = MakeCommand(this, "HelpContentsCmd");
  QAction* index = MakeCommand(this, "HelpIndexCmd");
  QAction* remote = MakeCommand(this, "HelpRemoteCmd");
  QAction* home = MakeCommand(this, "HelpHomePageCmd");
  QAction* about = MakeCommand(this, "HelpAboutCmd");
  connect(contents, &QAction::triggered, this, [open, page] { open(page(QStringLiteral("index.html"))); });
  connect(index, &QAction::triggered, this, [open, page] { open(page(QStringLiteral("keywords.html"))); });
  connect(remote, &QAction::triggered, this, [open] {
    // A "SupportPage" value in the settings takes the place of the built-in page.
    open(QUrl(TSettings().ReadString(QStringLiteral("SupportPage"), QLatin1String(kSupportPage))));
  });
  connect(home, &QAction::triggered, this, [open] {
    open(QUrl(TSettings().ReadString(QStringLiteral("HomePage"), QLatin1String(kHomePage))));
  });
  connect(about, &QAction::triggered, this, &TfmMain::ShowAbout);
  help->addAction(contents);
  help->addAction(index);
  help->addSeparator();
  help->addAction(remote);
  help->addAction(home);
  help->addSeparator();
  help->addAction(about);
}

// Modal about window; its widgets are children of the stack dialog and are destroyed with it when
// the method returns.
void TfmMain::ShowAbout() {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("fmAbout"));
  dialog.setWindowTitle(QStringLiteral("Kalbrix Tessary 6 About"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* title = new QLabel(QStringLiteral("<h2>Kalbrix Tessary 6</h2>"), &dialog);
  // The catalog part of the build line comes from the catalog's "Version" text, else its "Product"
  // text, or is "-" when no catalog is open.
  QString catalog = CatalogOpen() ? dm_->AboutText(QStringLiteral("Version")) : QString();
  if (catalog.isEmpty()) catalog = CatalogOpen() ? dm_->AboutText(QStringLiteral("Product")) : QStringLiteral("-");
  auto* build = new QLabel(QStringLiteral("Build: ") + QStringLiteral(TESSARY_VERSION) + QStringLiteral(" - ") + catalog,
                           &dialog);
  build->setObjectName(QStringLiteral("lbBuild"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(title);
  layout->addWidget(build);
  layout->addWidget(buttons);
  dialog.exec();
}

}  // namespace mc
