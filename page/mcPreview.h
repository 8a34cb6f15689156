#pragma once
// The preview document: the recorded pages, the recording canvas, the paper, and the
// options that page drawing consults. Windows show it through print/ui/mcPreviewView.h;
// the print engine (mcPrintEngine.h) records into it; printers, PDF writers and images
// receive its pages through DrawPage, the one page-drawing routine.
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtGui/QColor>
#include <functional>
#include <memory>
#include <vector>

#include "page/mcPageObjects.h"
#include "page/mcTypes.h"

class QPagedPaintDevice;
class QPainter;
class QPicture;

enum class TmcPaperSize { A3, A4, A5, A6, B4, B5, C5, Legal, Letter, Custom };
enum TmcOrientation { mcPortrait = 0, mcLandscape = 1 };
enum TPreviewState { mcCreating, mcUpdating, mcLoading, mcSaving, mcZooming, mcIdle, mcRendering };

// Where a page goes: the screen shows every object; printed output (printer, PDF,
// images) leaves out cutting lines unless PrintCuttingLine is on.
enum class TmcDrawTarget { Screen, Printer };

// Page margins in millimetres (used by the header and footer).
struct TmcMargins {
  long double Left = 15, Top = 20, Right = 15, Bottom = 25;
  bool Visible = true;
};

// A header or footer line: its caption passes through ExpandPageFields.
struct TmcHeaderFooter {
  std::uint8_t Alignment = taLeftJustify;
  QString Caption;
  TmcFont Font{mc::clBlack, QStringLiteral("Arial"), 12, 0};
  TmcPenRec Pen;
  bool ShowLine = true;
  bool Visible = true;
};

class TmcPreview : public QObject {
  Q_OBJECT
 public:
  explicit TmcPreview(QObject* parent = nullptr);
  ~TmcPreview() override;

  TmcCanvas& Canvas() { return *canvas_; }

  // --- pages ----------------------------------------------------------------
  int PageCount() const { return handedOver_ + static_cast<int>(pages_.size()); }
  // The page where recording goes.
  TmcPage& CurrentPage() { return *pages_[current_]; }
  const TmcPage& CurrentPage() const { return *pages_[current_]; }
  // Page n (1-based); out of range shows "Page is out of range." and answers the
  // current page.
  TmcPage& Page(int n);
  const TmcPage& Page(int n) const;
  // The number of the page on view.
  int PageNumber() const { return viewPage_; }

  // Frees every page and starts one empty page.
  void Clear();
  // Appends a page, makes it current and shows it.
  void NewPage();
  // Shows page n; beyond the page count shows "Page is out of range." and keeps the view.
  void GoToPage(int n);
  void FirstPage();
  void PrevPage();
  void NextPage();
  void LastPage();

  // --- streaming output -------------------------------------------------------
  // While a sink is set, each page is handed to it (sink(n), drawing Page(n)) once
  // recording moves on to the next page, and then freed, so that memory does not grow
  // with the run; only the page being recorded stays. The recorder tells the page total
  // beforehand (SetPageTotal), which {NUMPAGES} shows meanwhile. A sink answering false
  // marks the stream failed; recording should stop then (StreamFailed).
  using TPageSink = std::function<bool(int pageNumber)>;
  void BeginStreaming(TPageSink sink);
  // Hands the page being recorded to the sink and stops streaming; false when the sink
  // failed at any page.
  bool EndStreaming();
  bool Streaming() const { return static_cast<bool>(sink_); }
  bool StreamFailed() const { return streamFailed_; }
  void SetPageTotal(int total) { pageTotal_ = total; }

  // --- paper ----------------------------------------------------------------
  TmcPaperSize PaperSize() const { return paperSize_; }
  void SetPaperSize(TmcPaperSize size);
  TmcOrientation Orientation() const { return orientation_; }
  void SetOrientation(TmcOrientation orientation);
  // A width and height in a unit, oriented by Orientation; PaperSize becomes Custom.
  void SetPageSize(TmcUnitCode units, long double width, long double height);
  // Oriented paper size, hundredths of a millimetre.
  const TmcValue& PaperWidth() const { return paperWidth_; }
  const TmcValue& PaperHeight() const { return paperHeight_; }
  // The paper in device pixels at a resolution: nint(inches x ppi).
  QSize PaperPixels(int ppi) const;
  // Portrait size (mm x 100) of a named paper.
  static QSize PaperHundredths(TmcPaperSize size);
  // The paper named by a sheet code ("A3", "A4", "A5", "A6", "B4", "B5" as they are; "LEGAL",
  // "LETTER" in any case); A4 for any other code.
  static TmcPaperSize PaperForSheetCode(const QString& sheetCode);
  // The paper of a sheet: its own width and height (mm, portrait terms, turned by
  // Orientation). A named paper when the code names one of that size, else a custom size,
  // so that every sheet prints on a page of its own size (a label roll's page is one label).
  void SetSheetPaper(const QString& sheetCode, long double widthMm, long double heightMm);

  // --- options page drawing consults ------------------------------------------
  bool ClippingEnabled = true;
  bool ClippingOuter = true;
  bool ClippingInner = true;
  bool PrintCuttingLine = false;
  int ImagePrintMode = 0;
  bool Printing = false;
  TmcHeaderFooter Header;
  TmcHeaderFooter Footer;
  TmcMargins Margins;
  QString Title;
  int PrintCopies = 1;
  TPreviewState PreviewState() const { return state_; }
  // Set while the engine creates pages: the view does not re-render meanwhile.
  bool Busy = false;

  // Lets pending window messages run (set by windows; nothing by default). The label
  // recordings of rectangles, tables and gradients call it.
  std::function<void()> ProcessMessages;

  // Text with "{DATE}", "{TIME}", "{PAGE}" (the page's number) and "{NUMPAGES}" (the page
  // count now) replaced.
  QString ExpandPageFields(const QString& text, int pageNumber) const;

  // --- drawing ----------------------------------------------------------------
  // Draws page n onto a painter whose device has ppi pixels per inch and whose origin
  // lies offset device pixels from the paper corner. Printed targets skip cutting lines
  // unless PrintCuttingLine is on. Clipping follows ClippingEnabled, ClippingOuter and
  // ClippingInner. Then header and footer when visible. Painting can be repeated.
  void DrawPage(QPainter& painter, int pageNumber, int ppi, QPoint offset, TmcDrawTarget target) const;
  // The page at screen resolution as a picture (what the screen preview shows).
  void RenderToPicture(int pageNumber, QPicture& picture, int ppi) const;
  // Pages from .. to, PrintCopies times, onto a paged device (printer or PDF writer);
  // raises Printing meanwhile. progress(printed, total) after each page; answering false
  // stops. Answers the pages sent.
  int PrintPages(QPagedPaintDevice& device, QPainter& painter, int ppi, QPoint offset, int fromPage, int toPage,
                 const std::function<bool(int, int)>& progress = {});
  // Every page into a PDF file (vector output). False with a message on failure.
  bool SavePdf(const QString& fileName, QString* error = nullptr, int resolution = 1200);
  // One PNG per page ("page-0001.png", ...) into a folder at dpi. False on failure.
  bool SavePngs(const QString& folder, int dpi, QString* error = nullptr, QStringList* written = nullptr);
  // One page as an image at dpi (white paper).
  QImage PageImage(int pageNumber, int dpi, TmcDrawTarget target = TmcDrawTarget::Printer) const;

  // Sets the clip region for one object (outer shape minus hole, per the clipping
  // options); answers false when the object is drawn unclipped.
  bool ApplyClip(QPainter& painter, const TmcBaseObject& object, int ppi, QPoint offset) const;

 Q_SIGNALS:
  void CanvasChange();
  void NewPageAdded();
  void PageChange(int pageNumber);
  void PageSizeChange();
  void Cleared();

 private:
  friend class TmcCanvas;
  void ShowError(const QString& message) const;
  void ApplyPaper();
  void DrawHeaderFooter(QPainter& painter, const TmcHeaderFooter& hf, bool header, int pageNumber, int ppi,
                        QPoint offset) const;

  std::unique_ptr<TmcCanvas> canvas_;
  std::vector<std::unique_ptr<TmcPage>> pages_;
  int handedOver_ = 0;  // pages already given to the sink and freed (they precede pages_)
  TPageSink sink_;
  bool streamFailed_ = false;
  int pageTotal_ = 0;
  int current_ = 0;
  int viewPage_ = 1;
  TmcPaperSize paperSize_ = TmcPaperSize::A4;
  TmcOrientation orientation_ = mcPortrait;
  long double customWidth_ = 0, customHeight_ = 0;  // mm
  TmcValue paperWidth_, paperHeight_;
  TPreviewState state_ = mcIdle;
};
