/*
 * Holds the main window's command table and the rules that enable its commands. Each row gives a
 * name, a caption, a number, a shortcut, a status text, an icon, an enabling rule and a
 * comma-separated list of the menus, toolbars and pop-ups it appears in; some rows add further
 * flags. Alias rows give extra entries with captions of their own. CommandEnabled turns a rule and
 * a TCommandState snapshot into an enabled flag. The zoom helpers work within bounds of 40 % and
 * 400 %: 30-point steps, fixed menu percentages, fitting the label to the view, and keeping the
 * point under the pointer in place.
 */
#include "app/ui/MainCommands.h"

#include <algorithm>
#include <array>

#include "objects/MCImage.h"
#include "objects/MCObject.h"
#include "objects/MCShapes.h"

namespace mc {

namespace {

using R = TCommandRule;

// Places shared by many rows.
#define MENU_FILE "mnFile"
// Adjacent string literals join, so MENU_FILE ",BasicToolbar" in a row becomes
// "mnFile,BasicToolbar", which CommandPlaces splits into two places.
#define MENU_EDIT "mnEdit"
#define MENU_VIEW "mnView"
#define MENU_DESIGN "mnDesign"
#define MENU_DATA "mnDatabase"

// clang-format off
const TCommandRow kRows[] = {
  // --- File -----------------------------------------------------------------------------------
  {"FileNewCmd", "New(&N)...", 0, "Ctrl+N", "Starts a new design on a label sheet", "document-new", R::Always, MENU_FILE ",BasicToolbar"},
  {"FileOpenCmd", "Open(&O)...", 0, "Ctrl+O", "Opens a design or template file", "document-open", R::Always, MENU_FILE ",BasicToolbar"},
  {"FileCloseCmd", "Close(&C)", 0, "", "Closes the design", "document-close", R::Design, MENU_FILE},
  {"FileSaveCmd", "Save(&S)", 0, "Ctrl+S", "Saves the design", "document-save", R::Modified, MENU_FILE ",BasicToolbar,PopupDesigner"},
  {"FileSaveAsCmd", "Save as(&A)...", 0, "", "Saves the design under a new name", "document-save-as", R::Design, MENU_FILE},
  {"FilePrintRangeCmd", "Set Printing Area...", 0, "", "Chooses the records, labels or sheets to print and the first label", "document-print-direct", R::Design, MENU_FILE},
  {"FilePreviewCmd", "Print Preview(&V)", 0, "", "Shows the printed pages", "document-print-preview", R::Design, MENU_FILE ",BasicToolbar"},
  {"FilePrintCmd", "Print(&P)...", 0, "Ctrl+P", "Prints the labels", "document-print", R::Design, MENU_FILE ",BasicToolbar,PopupDesigner"},
  {"FilePrintSetupCmd", "Print Setup", 0, "", "Chooses the printer and its paper", "document-print", R::Always, MENU_FILE},
  {"mnAdjustPrinterMargin", "Adjust Printer Margin", 0, "", "Corrects the printer's margins", "", R::Always, MENU_FILE},
  {"LandscapeCmd", "Landscape Paper", 0, "", "Turns the paper", "object-rotate-right", R::Design, MENU_FILE "," MENU_DESIGN, true},
  {"EnvironmentOptionsCmd", "Environment Options", 0, "", "Folders, start-up sheet and screen options", "configure", R::Always, MENU_FILE ",mnTools"},
  {"ClipArtPathCmd", "Change Clipart Path...", 0, "", "Chooses the clip-art folder", "folder-pictures", R::Always, MENU_FILE ",mnTools"},
  {"FileNewWorkCmd", "Wizard(&W)...", 0, "", "The label wizard", "tools-wizard", R::Never, MENU_FILE},
  {"FileExitCmd", "Close(&X)", 0, "Alt+X", "Ends the program", "application-exit", R::Always, MENU_FILE},

  // --- Edit -----------------------------------------------------------------------------------
  {"EditUndoCmd", "Undo(&U)", 0, "Ctrl+Z", "Takes back the last change", "edit-undo", R::Undo, MENU_EDIT ",BasicToolbar,PopupDesigner"},
  {"EditRedoCmd", "Redo(&R)", 0, "Ctrl+Y", "Does again what was taken back", "edit-redo", R::Redo, MENU_EDIT ",BasicToolbar,PopupDesigner", false, false, "Ctrl+Shift+Z"},
  {"EditCutCmd", "Cut(&T)", 0, "Ctrl+X", "Moves the selection to the clipboard", "edit-cut", R::Selection, MENU_EDIT ",BasicToolbar,PopupObject"},
  {"EditCopyCmd", "Copy(&C)", 0, "Ctrl+C", "Copies the selection to the clipboard", "edit-copy", R::Selection, MENU_EDIT ",BasicToolbar,PopupObject"},
  {"EditPasteCmd", "Paste(&P)", 0, "Ctrl+V", "Adds the clipboard's objects to the design", "edit-paste", R::Paste, MENU_EDIT ",BasicToolbar,PopupObject,PopupDesigner"},
  {"EditDeleteCmd", "Delete(&D)", 0, "Del", "Deletes the selection", "edit-delete", R::Selection, MENU_EDIT ",PopupObject"},
  {"EditSelectAllCmd", "Select All", 0, "Ctrl+A", "Selects every object", "edit-select-all", R::Design, MENU_EDIT "," MENU_DESIGN},
  {"EditPropertyCmd", "Preperty(&G)...", 0, "", "Edits the first selected object; the others take its style", "document-properties", R::FirstObject, MENU_EDIT ",PopupObject"},
  {"EditTextCmd", "Modify character string", 0, "", "Edits the text of the label in place", "edit-rename", R::SingleTextLabel, "PopupObject"},
  {"EditClipToFile", "Save Clip File...", 0, "", "Saves the selection as a clip file", "document-export", R::Selection, MENU_EDIT ",PopupObject,PopupDesigner"},
  {"EditFileToClip", "Open Clip File...", 0, "", "Adds the objects of a clip file to the design", "document-import", R::Design, MENU_EDIT ",PopupObject,PopupDesigner"},

  // --- View -----------------------------------------------------------------------------------
  {"ShowBasicToolbarCmd", "Basic Toolbar(&B)", 1, "", "Shows or hides the basic toolbar", "", R::Always, MENU_VIEW, true},
  {"ShowFontToolbarCmd", "Font Toolbar(&F)", 2, "", "Shows or hides the font toolbar", "", R::Always, MENU_VIEW, true},
  {"ShowDrawingToolbarCmd", "Drawing Toolbar(&D)", 3, "", "Shows or hides the drawing toolbar", "", R::Always, MENU_VIEW, true},
  {"ShowStatuslineCmd", "Status Line(&S)", 4, "", "Shows or hides the status line", "", R::Always, MENU_VIEW, true},
  {"ShowRulerCmd", "Ruler(&R)", 5, "", "Shows or hides the rulers", "", R::Always, MENU_VIEW ",PopupDesigner,PopupOption", true},
  {"ShowDataWindowCmd", "Data Window", 6, "", "Shows or hides the records of the open data file", "", R::Always, MENU_VIEW, true},
  {"ShowPositionWindowCmd", "Object Position and Aligntment Window", 7, "", "Shows or hides the position and alignment window", "", R::Always, MENU_VIEW, true},
  {"RulerUnitMMCmd", "밀리미터(&MM)", 1, "", "Rulers and positions in millimetres", "", R::Always, "mnRulerUnit", true},
  {"RulerUnitInchCmd", "인치(&Inch)", 2, "", "Rulers and positions in inches", "", R::Always, "mnRulerUnit", true},
  {"OptionUnitMMCmd", "Millimeter(&MM)", 1, "", "Rulers and positions in millimetres", "", R::Always, "mnOptionUnit", true},
  {"OptionUnitInchCmd", "Inch(&Inch)", 2, "", "Rulers and positions in inches", "", R::Always, "mnOptionUnit", true},
  {"ZoomMinusCmd", "Zoom Minus(-30%)", 0, "", "Shows the label 30 % smaller", "zoom-out", R::ZoomMinus, MENU_VIEW ",BasicToolbar,PopupOption"},
  {"ZoomPlusCmd", "Zoom Plus(+30%)", 0, "", "Shows the label 30 % larger", "zoom-in", R::ZoomPlus, MENU_VIEW ",BasicToolbar,PopupOption"},
  {"ZoomRealCmd", "Zoom Real(100%)", 100, "", "Shows the label at its real size", "zoom-original", R::Always, MENU_VIEW ",BasicToolbar,PopupOption"},
  {"ZoomFitCmd", "Fit Label", 0, "", "Shows the label as large as the window allows", "zoom-fit-best", R::Design, MENU_VIEW ",BasicToolbar,PopupOption"},

  // --- Drawing tools (the kinds' own table makes them; these rows give their places) -------
  {"MCNoSelectCmd", "Select Object", 100, "", "Selects and moves objects", "edit-select", R::Always, "mnDrawing,DrawingToolbar", true},
  {"MCLabelCmd", "Label", 101, "", "Draws a text label", "draw-text", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCMemoCmd", "Label", 102, "", "Draws a memo", "draw-text", R::Design, "", true, true},
  {"MCLineCmd", "Line", 103, "", "Draws a line", "draw-line", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCArrowCmd", "Arrow", 104, "", "Draws an arrow", "draw-arrow", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCRectCmd", "Rect", 105, "", "Draws a rectangle", "draw-rectangle", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCCircleCmd", "Circle", 106, "", "Draws an ellipse", "draw-ellipse", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCBarcodeCmd", "Barcode", 107, "", "Draws a barcode", ":/icons/barcode.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCDataCmd", "Data", 108, "", "Draws a field showing a column of the open data file", ":/icons/datafield.svg", R::DataTool, "mnDrawing,DrawingToolbar", true},
  {"MCWordartCmd", "Wordart", 109, "", "Draws word art", ":/icons/wordart.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCClipartCmd", "Clipart", 110, "", "Places clip art", ":/icons/clipart.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCImageCmd", "Image", 111, "", "Places a picture", "insert-image", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCZipBarcodeCmd", "Zip Barcode", 112, "", "Draws a postal barcode", ":/icons/postalbarcode.svg", R::Design, "", true, true},
  {"MCFxLabelCmd", "UDF Label", 113, "", "Draws a numbered label", ":/icons/numberedlabel.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCRoundRectCmd", "Round Rect", 114, "", "Draws a rounded rectangle", ":/icons/roundrect.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCGradRectCmd", "Gradient", 115, "", "Draws a gradient rectangle", ":/icons/gradient.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MCTableCmd", "Table", 116, "", "Draws a table", ":/icons/table.svg", R::Design, "mnDrawing,DrawingToolbar", true},
  {"MC2DBarcodeCmd", "2D Barcode", 130, "", "Draws a two-dimensional barcode", ":/icons/barcode2d.svg", R::Design, "", true, true},
  {"ContinuousCmd", "Continuous", 0, "", "Keeps drawing the same kind of object", "media-playlist-repeat", R::Design, "DrawingToolbar", true},

  // --- Format ---------------------------------------------------------------------------------
  {"FontCmd", "Font(&F)...", 0, "", "Chooses the font of the first selected object", "preferences-desktop-font", R::Font, MENU_DESIGN},
  {"FontBoldCmd", "Bold", 3, "", "Bold", "format-text-bold", R::Font, "FontToolbar", true},
  {"FontItalicCmd", "Italic", 4, "", "Italic", "format-text-italic", R::Font, "FontToolbar", true},
  {"FontUnderlineCmd", "Underline", 5, "", "Underline", "format-text-underline", R::Font, "FontToolbar", true},
  {"AlignmentLeftCmd", "Alignment Left", 0, "", "Aligns the text to the left", "format-justify-left", R::TextLayout, "mnTextAlignment,FontToolbar", true},
  {"AlignmentCenterCmd", "Alignment Center", 1, "", "Centres the text", "format-justify-center", R::TextLayout, "mnTextAlignment,FontToolbar", true},
  {"AlignmentRightCmd", "Alignment Right", 2, "", "Aligns the text to the right", "format-justify-right", R::TextLayout, "mnTextAlignment,FontToolbar", true},
  {"AlignTopCmd", "Alignment Top", 0, "", "Puts the text at the top", "align-vertical-top", R::TextLayout, "mnTextAlignment,FontToolbar", true},
  {"AlignCenterCmd", "Alignment Center", 1, "", "Centres the text vertically", "align-vertical-center", R::TextLayout, "mnTextAlignment,FontToolbar", true},
  {"AlignBottomCmd", "Alignment Bottom", 2, "", "Puts the text at the bottom", "align-vertical-bottom", R::TextLayout, "mnTextAlignment,FontToolbar", true},
  {"RowDistUpCmd", "Increase Line Spacing", 5, "", "Adds 0.5 mm between the lines", "format-line-spacing-double", R::TextLayout, "mnTextAlignment,FontToolbar"},
  {"RowDistDownCmd", "Decrease Line Spacing", -5, "", "Takes 0.5 mm from between the lines", "format-line-spacing-normal", R::TextLayout, "mnTextAlignment,FontToolbar"},
  {"AutoSizeCmd", "Auto Size", 0, "", "The height follows the text", "zoom-fit-height", R::AutoSize, "FontToolbar", true},
  {"FontColorCmd", "Font Color", 0, "", "Colour of the text", "format-text-color", R::FontColor, "FontToolbar"},
  {"BrushColorCmd", "Fill Color", 0, "", "Colour of the fill or the text background", "format-fill-color", R::FillColor, "FontToolbar"},
  {"PenColorCmd", "Line Color", 0, "", "Colour of the outline", "format-stroke-color", R::LineColor, "FontToolbar"},
  {"BringToFrontCmd", "Bring to front", 0, "", "Puts the selection above the other objects", "object-order-front", R::Selection, MENU_DESIGN ",PopupObject"},
  {"SendToBackCmd", "Send to back", 0, "", "Puts the selection below the other objects", "object-order-back", R::Selection, MENU_DESIGN ",PopupObject"},
  {"BindGroupCmd", "Bind Group", 0, "", "Makes the selected objects one group", "object-group", R::Several, MENU_DESIGN ",PopupObject"},
  {"ReleaseGroupCmd", "Release Group", 0, "", "Dissolves the selected group", "object-ungroup", R::OneGroup, MENU_DESIGN ",PopupObject"},
  {"AlignObjHorzLeft", "Horizontal Left", 11, "", "Lines up the left edges", "align-horizontal-left", R::Align, "mnAlignment"},
  {"AlignObjHorzCenter", "Horizontal Center", 12, "", "Lines up the horizontal centres", "align-horizontal-center", R::Align, "mnAlignment"},
  {"AlignObjHorzRight", "Horizontal Right", 13, "", "Lines up the right edges", "align-horizontal-right", R::Align, "mnAlignment"},
  {"AlignObjHorzEqual", "Horizontal Equal", 14, "", "Spaces the objects evenly across", "distribute-horizontal", R::AlignEqual, "mnAlignment"},
  {"AlignObjVertTop", "Vertical Top", 21, "", "Lines up the top edges", "align-vertical-top", R::Align, "mnAlignment"},
  {"AlignObjVertCenter", "Vertical Center", 22, "", "Lines up the vertical centres", "align-vertical-center", R::Align, "mnAlignment"},
  {"AlignObjVertBottom", "Vertical Bottom", 23, "", "Lines up the bottom edges", "align-vertical-bottom", R::Align, "mnAlignment"},
  {"AlignObjVertEqual", "Vertical Equal", 24, "", "Spaces the objects evenly down", "distribute-vertical", R::AlignEqual, "mnAlignment"},
  {"AlignObjSameWidth", "Same Width", 31, "", "Gives the objects the first one's width", "", R::Align, "mnAlignment"},
  {"AlignObjSameHeight", "Same Height", 32, "", "Gives the objects the first one's height", "", R::Align, "mnAlignment"},
  {"AlignObjSameSize", "Same Size", 33, "", "Gives the objects the first one's size", "", R::Align, "mnAlignment"},
  {"FitToLabelCmd", "Align to label size", 0, "", "Sizes the selection to the label", "zoom-fit-best", R::Selection, MENU_DESIGN ",PopupObject"},
  {"CenterOnLabelCmd", "Align to label center", 0, "", "Centres the selection on the label", "align-horizontal-center", R::Selection, MENU_DESIGN ",PopupObject"},
  {"LockCmd", "Object Lock", 0, "", "Locks or unlocks the selected objects", "object-locked", R::Selection, MENU_DESIGN ",PopupObject", true},
  {"ChangeSheetCmd", "Change Sheet(&S)...", 0, "", "Puts the design on another label sheet", "view-grid", R::Design, MENU_DESIGN ",PopupDesigner,PopupOption"},
  {"RotateCWCmd", "90 CW", 1031, "", "Turns the selected pictures clockwise", "object-rotate-right", R::Rotate, MENU_DESIGN ",mnImageRotate"},
  {"RotateCCWCmd", "270 CW", 1032, "", "Turns the selected pictures anticlockwise", "object-rotate-left", R::Rotate, MENU_DESIGN ",mnImageRotate"},

  // --- Database -------------------------------------------------------------------------------
  {"DataFirstCmd", "First Record(&F)", 0, "", "The first record", "go-first", R::DataFirst, MENU_DATA ",BasicToolbar,PopupObject,PopupDesigner"},
  {"DataPrevCmd", "Prev Record(&P)", 0, "", "The previous record", "go-previous", R::DataFirst, MENU_DATA ",BasicToolbar,PopupObject,PopupDesigner"},
  {"DataNextCmd", "Next Record(&N)", 0, "", "The next record", "go-next", R::DataNext, MENU_DATA ",BasicToolbar,PopupObject,PopupDesigner"},
  {"DataLastCmd", "Last Record(&L)", 0, "", "The last record", "go-last", R::DataNext, MENU_DATA ",BasicToolbar,PopupObject,PopupDesigner"},
  {"DataRandomCmd", "Random Record(&S)...", 0, "", "Finds a record by the start of a column's value", "edit-find", R::DataRandom, MENU_DATA},
  {"DataNewCmd", "New(&N)...", 0, "", "Creates a data file", "document-new", R::Always, MENU_DATA},
  {"DataOpenCmd", "Open(&O)...", 0, "", "Opens a data file", "document-open", R::Always, MENU_DATA},
  {"DataCloseCmd", "Close File(&C)", 0, "", "Closes the data file", "document-close", R::DataFile, MENU_DATA},
  {"DataSaveAsCmd", "Save as(&A)...", 0, "", "Copies the data file", "document-save-as", R::DataFile, MENU_DATA},
  {"DataSaveAsTextCmd", "Save As Text(Excel) File(&X)...", 0, "", "Exports the records as text", "document-export", R::DataFile, MENU_DATA},
  {"DataCurrentCmd", "Current Data(&E)...", 0, "", "Edits the records of the data file", "x-office-address-book", R::DataCurrent, MENU_DATA ",BasicToolbar"},
  {"DataModifyStructureCmd", "Modify Structure...", 0, "", "Adds or removes columns", "", R::DataStructure, MENU_DATA},
  {"DataCompressCmd", "Compression/Recovery...", 0, "", "Compacts and repairs a data file", "", R::Always, MENU_DATA},

  // --- Image ----------------------------------------------------------------------------------
  {"ImageModifyCmd", "Modify(&E)...", 0, "", "Opens the picture editor", "document-edit", R::PictureEdit, "mnImage,PopupObject"},
  {"ImageSaveCmd", "Save to Image File(&S)...", 0, "", "Saves the picture of the selected image", "document-save-as", R::PictureSave, "mnImage,PopupObject"},
  // The picture editor's operations (each opens the editor on its operation; the editor is still to come).
  {"ImageCmd1010", "Horizontal Flip", 1010, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFlip"},
  {"ImageCmd1020", "Vertical Flip", 1020, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFlip"},
  {"ImageCmd1033", "180 CW", 1033, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageRotate"},
  {"ImageCmd1034", "Angle(&A)...", 1034, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageRotate"},
  {"ImageCmd1040", "Shear(&Shear)...", 1040, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImage"},
  {"ImageCmd1050", "Size(Resi&ze)...", 1050, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImage"},
  {"ImageCmd1060", "Cut", 1060, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImage"},
  {"ImageCmd1071", "Posterize...", 1071, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1072", "Mosaic...", 1072, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1073", "Average...", 1073, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1074", "Median...", 1074, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1075", "Sharpen...", 1075, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1076", "Despeckle", 1076, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1077", "Add Noise...", 1077, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1078", "Oilify...", 1078, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageEffect"},
  {"ImageCmd1081", "Emboss...", 1081, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd1082", "Radient...", 1082, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd1083", "Laplacian...", 1083, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd1084", "Sobel...", 1084, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd1085", "Prewitt...", 1085, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd1086", "Shift and Difference...", 1086, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd1087", "Line Segment...", 1087, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageFilter"},
  {"ImageCmd2011", "&View...", 2011, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageHalftone"},
  {"ImageCmd2012", "&Print...", 2012, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageHalftone"},
  {"ImageCmd2020", "GrayScale", 2020, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2030", "Color Resolution...", 2030, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2040", "Brightness...", 2040, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2050", "Contrast...", 2050, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2060", "Hue...", 2060, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2070", "Saturation...", 2070, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2080", "Gamma Correct...", 2080, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2091", "E&qualize", 2091, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageHistogram"},
  {"ImageCmd2092", "&Contrast...", 2092, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageHistogram"},
  {"ImageCmd2101", "S&tretch", 2101, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageIntensity"},
  {"ImageCmd2102", "&Detect...", 2102, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageIntensity"},
  {"ImageCmd2110", "Invert", 2110, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2120", "Fill...", 2120, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},
  {"ImageCmd2130", "Solarize...", 2130, "", "Opens the picture editor on this operation", "", R::PictureEdit, "mnImageColor"},

  // --- Help -----------------------------------------------------------------------------------
  {"HelpContentsCmd", "Help Contents", 0, "F1", "The contents of the help pages", "help-contents", R::Help, "mnHelp"},
  {"HelpIndexCmd", "도움말 인덱스", 0, "", "The index of the help pages", "help-contents", R::Help, "mnHelp"},
  {"HelpRemoteCmd", "1:1원격 고객지원", 0, "", "Remote support", "help-feedback", R::Always, "mnHelp"},
  {"HelpHomePageCmd", "Kalbrix Home Page", 0, "", "The maker's home page", "go-home", R::Always, "mnHelp"},
  {"HelpAboutCmd", "Kalbrix Tessary 6 About...", 0, "", "The program's version", "help-about", R::Always, "mnHelp"},
};

// The menu entries with captions of their own.
const TAliasRow kAliases[] = {
  {"mnFileExit", "FileExitCmd", "Exit(&X)"},
  {"mnFilePrintRange", "FilePrintRangeCmd", "Set Printing Range"},
  {"mnObjectLock", "LockCmd", "Object Lock(&L)"},
  {"pmImageModify", "ImageModifyCmd", "Image Modify..."},
  {"pmImageSave", "ImageSaveCmd", "Save to Image File"},
};
// clang-format on

bool KindIn(TObjectType kind, std::initializer_list<TObjectType> kinds) {
  // A linear search; the lists passed here hold at most five kinds.
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Thirteen percentages in descending order from 400 down to 40, the same bounds that TZoomSteps
// and FitZoom use.
constexpr std::array<int, 13> kZoomMenu{400, 350, 300, 250, 200, 150, 120, 100, 80, 70, 60, 50, 40};

}  // namespace

// otLabel, otData and otFxLabel count as text: they take the text layout rule and are excluded
// from the line colour rule.
bool IsTextKind(TObjectType kind) { return KindIn(kind, {otLabel, otData, otFxLabel}); }

// The text kinds plus word art and barcode. AutoSize takes these minus word art, so a barcode
// passes it.
bool HasFontKind(TObjectType kind) { return KindIn(kind, {otLabel, otData, otWordArt, otFxLabel, otBarcode}); }

bool CommandEnabled(TCommandRule rule, const TCommandState& s) {
  // any requires a design surface with at least one selected object. object further requires that
  // the first selected item is not a group and has a kind; otherwise k stays otNone, so every kind
  // test below fails for a group.
  const bool any = s.Surface && s.Selected > 0;
  const bool object = any && !s.FirstIsGroup && s.FirstKind != otNone;
  const TObjectType k = object ? s.FirstKind : otNone;
  switch (rule) {
    case R::Always: return true;
    case R::Never: return false;
    case R::Design: return s.Design;
    case R::Modified: return s.Design && s.Modified;
    case R::Undo: return s.Surface && s.CanUndo;
    case R::Redo: return s.Surface && s.CanRedo;
    case R::Paste: return s.Surface && s.ClipboardFull;
    // FirstObject and the kind rules need object, so a selection whose first item is a group
    // enables Cut but not Properties or Font.
    case R::Selection: return any;
    case R::FirstObject: return object;
    // Several and Align both need two selected objects but remain separate rules. AlignEqual needs
    // three, so two objects can be lined up but not spaced evenly.
    case R::Several: return s.Surface && s.Selected > 1;
    case R::OneGroup: return s.Surface && s.Selected == 1 && s.FirstIsGroup;
    case R::Align: return s.Surface && s.Selected >= 2;
    case R::AlignEqual: return s.Surface && s.Selected >= 3;
    // Rotate needs a picture anywhere in the selection and a first item that is not a GIF picture,
    // while PictureSave and PictureEdit need a single picture.
    case R::Rotate: return any && s.SelectionHasPicture && !s.FirstIsGifPicture;
    case R::Font: return object && HasFontKind(k);
    case R::AutoSize: return object && HasFontKind(k) && k != otWordArt;
    case R::TextLayout: return object && IsTextKind(k);
    case R::SingleTextLabel: return object && s.Selected == 1 && k == otLabel;
    // Font colour goes to the text kinds and word art. Fill colour goes to the text kinds and the
    // rectangle, round rectangle, ellipse and table kinds. Line colour goes to every object kind
    // that is not text, so word art takes both font and line colour.
    case R::FontColor: return object && (IsTextKind(k) || k == otWordArt);
    case R::FillColor: return object && (IsTextKind(k) || KindIn(k, {otRect, otRoundRect, otEllipse, otTable}));
    case R::LineColor: return object && !IsTextKind(k);
    case R::PictureSave: return s.Surface && s.SinglePicture;
    case R::PictureEdit: return s.Surface && s.SinglePicture && !s.FirstIsGifPicture;
    // The data tool needs both an open design and an open table.
    case R::DataTool: return s.Design && s.TableOpen;
    // The data rules pass through the flags s.Data already holds. The DataFirst rule serves both
    // the First and Prev rows, and DataNext serves both Next and Last.
    case R::DataFirst: return s.Data.First;
    case R::DataNext: return s.Data.Next;
    case R::DataRandom: return s.Data.Random;
    case R::DataFile: return s.Data.CloseFile;
    case R::DataCurrent: return s.Data.CurrentData;
    case R::DataStructure: return s.Data.ModifyStructure;
    case R::MemberTable: return s.TableOpen;
    // Help rows are enabled only when s.HelpFound is set; the zoom rules read s.ZoomPlus and
    // s.ZoomMinus as given.
    case R::Help: return s.HelpFound;
    case R::ZoomPlus: return s.ZoomPlus;
    case R::ZoomMinus: return s.ZoomMinus;
  }
  // A rule value outside the named cases disables the command.
  return false;
}

// Views over the static tables in table order; they stay valid for the whole run.
std::span<const TCommandRow> CommandRows() { return kRows; }

std::span<const TAliasRow> AliasRows() { return kAliases; }

// An exact, case-sensitive match on the name; null when no alias row has it.
const TAliasRow* FindAliasRow(const QString& name) {
  for (const TAliasRow& row : kAliases)
    if (name == QLatin1String(row.Name)) return &row;
  return nullptr;
}

// The same search over the command rows. Alias names such as "mnFileExit" are not found here, only
// through FindAliasRow.
const TCommandRow* FindCommandRow(const QString& name) {
  for (const TCommandRow& row : kRows)
    if (name == QLatin1String(row.Name)) return &row;
  return nullptr;
}

// Empty parts are dropped, so a row with an empty place string appears nowhere, and
// "mnEdit,PopupObject" yields two places.
QStringList CommandPlaces(const TCommandRow& row) {
  return QString::fromLatin1(row.Places).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Goes up 30 points while the zoom is below 370; from 370 or above it lands on 400 and disables
// Plus. For example, 340 gives 370, and 370 gives 400. Any step up re-enables Minus.
void TZoomSteps::Plus() {
  MinusEnabled = true;
  if (Zoom < 370) {
    Zoom += 30;
  } else {
    Zoom = 400;
    PlusEnabled = false;
  }
}

// Goes down 30 points while the zoom is above 70; at 70 or below it lands on 40 and disables
// Minus. For example, 100 gives 70, and 70 gives 40. Any step down re-enables Plus.
void TZoomSteps::Minus() {
  PlusEnabled = true;
  if (Zoom > 70) {
    Zoom -= 30;
  } else {
    Zoom = 40;
    MinusEnabled = false;
  }
}

// Stores the zoom as given, without clamping, and sets each flag from the bounds: Set(400)
// disables Plus, while Set(100) enables both.
void TZoomSteps::Set(int zoom) {
  Zoom = zoom;
  PlusEnabled = zoom < 400;
  MinusEnabled = zoom > 40;
}

// The menu's fixed percentages, largest first; a menu choice such as 80 followed by Plus gives
// 110, which is not among them.
std::span<const int> ZoomMenuSteps() { return kZoomMenu; }

int FitZoom(int width100, int height100, int viewWidth, int viewHeight) {
  // A label with no positive size gives 100 %.
  if (width100 <= 0 || height100 <= 0) return 100;
  // 20 pixels are kept free in each direction, and each side counts as at least 1, so a view
  // smaller than the margin cannot give a negative zoom.
  const int w = std::max(1, viewWidth - 20), h = std::max(1, viewHeight - 20);
  // The percentage that fits each axis is computed, the smaller wins, and the result is clamped to
  // 40 to 400. For example, width100 500 and height100 300 in an 820 by 420 view give w 800 and h
  // 400, so the axes yield 160 and 133, and the result is 133.
  const int zoom = std::min(w * 100 / width100, h * 100 / height100);
  return std::clamp(zoom, 40, 400);
}

// Keeps the content under the pointer in place. The content coordinate at the old zoom is scroll
// plus pointer; it is scaled by to/from, and the pointer is subtracted. For example, scroll 200
// and pointer 100 going from 100 to 130 give 300 scaled to 390, so the new scroll is 290. A
// non-positive from leaves the scroll unchanged.
int ScrollForZoom(int scroll, int pointer, int from, int to) {
  if (from <= 0) return scroll;
  // Widened to long long so that content times to cannot overflow int before the division.
  const long long content = static_cast<long long>(scroll) + pointer;
  return static_cast<int>(content * to / from) - pointer;
}

QString PropertyCaption(const TMCGraphic* first) {
  // Built once and shared by every kind-specific caption below.
  static const QString tail = QStringLiteral("property(&G)...");
  // Without an object the caption is the same text as the EditPropertyCmd row's caption.
  if (!first) return QStringLiteral("Preperty(&G)...");
  // A line with heads reads "Arrow property(&G)..." and a rectangle whose IsRound holds reads
  // "Round Rect property(&G)..."; these checks come before the general case.
  if (const auto* line = dynamic_cast<const TMCLine*>(first); line && line->HasHeads())
    return QStringLiteral("Arrow ") + tail;
  if (const auto* rect = dynamic_cast<const TMCRect*>(first); rect && rect->IsRound())
    return QStringLiteral("Round Rect ") + tail;
  // Any other object uses its KindCaption followed by a space and the shared tail.
  return first->KindCaption + QLatin1Char(' ') + tail;
}

}  // namespace mc
